// The game state's start-up with the real save manager behind it.
#include <gtest/gtest.h>

#include "save/SaveScene.h"

using namespace sky;

TEST(SaveStartup, WithASaveFileTheCheckpointIsRestoredOneFrameLater) {
    test::SaveScene s;
    // SaveGame puts a full save on disk before the first step, so start-up takes the path that
    // reports game_ready.
    s.save->SaveGame();
    s.Write(GameSaveManager::kCheckpointFileName, R"j({"playerPosition":{"x":3,"y":4,"z":5},"saveCubeName":"SaveCube (2)"})j");
    s.w.Step();
    EXPECT_EQ(s.Events("game_ready").size(), 1u);
    // The first step leaves the player at the origin and the second moves him, so the restore must
    // not slip into the start-up frame.
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(0));
    s.w.Step();
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(3, 4, 5));
    EXPECT_EQ(s.Param(s.Events("load_complete").at(0), "load_name"), "SaveCube (2)");
}

TEST(SaveStartup, AFirstStartWithALeftoverCheckpointMovesThePlayerSoonAfter) {
    test::SaveScene s;
    s.Write(GameSaveManager::kCheckpointFileName, R"j({"playerPosition":{"x":3,"y":4,"z":5}})j");
    s.w.Advance(0.1);
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(3, 4, 5));
    // Without a full save no game_ready is sent, yet the leftover checkpoint is still applied.
    EXPECT_TRUE(s.Events("game_ready").empty());
}
