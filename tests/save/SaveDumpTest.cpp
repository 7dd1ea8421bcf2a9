/*
 * Checks SaveDumpSection, which describes the save files and the manager as JSON for diagnosis. It
 * runs the same kind of parsing as a load but must have none of its effects: a broken file is
 * reported and left in place, not set aside.
 */
#include "save/SaveDump.h"

#include <gtest/gtest.h>

#include "save/SaveScene.h"

using namespace sky;

TEST(SaveDump, TellsWhichFilesExistAndShowsTheCheckpointWithoutTouchingBadFiles) {
    test::SaveScene s;
    // With no files yet, the section still has its full shape: exists is false and the checkpoint
    // is null, so a reader needn't test for missing keys.
    auto empty = SaveDumpSection(s.w.world());
    EXPECT_FALSE(empty["saveFile"]["exists"].get<bool>());
    EXPECT_TRUE(empty["checkpointFile"]["checkpoint"].is_null());
    EXPECT_TRUE(empty["manager"]["present"].get<bool>());

    s.save->SaveGame();
    s.save->SaveCheckpoint(Vec3(1, 2, 3), "SaveCube (1)", 0);
    auto both = SaveDumpSection(s.w.world());
    EXPECT_TRUE(both["saveFile"]["exists"].get<bool>());
    EXPECT_TRUE(both["saveFile"]["valid"].get<bool>());
    // The position, cube name and map index come from the call above, while the character and map
    // unlocks come from the scene's own state.
    EXPECT_EQ(both["checkpointFile"]["checkpoint"].dump(),
              R"j({"playerPosition":{"x":1,"y":2,"z":3},"saveCubeName":"SaveCube (1)","selectedCharacterModel":1,)j"
              R"j("unlockedCharacterModels":[true,false],"unlockedMaps":[true,false,false],"currentActiveMapIndex":0})j");

    s.Write(GameSaveManager::kCheckpointFileName, "{oops");
    auto bad = SaveDumpSection(s.w.world());
    EXPECT_FALSE(bad["checkpointFile"]["valid"].get<bool>());
    EXPECT_TRUE(bad["checkpointFile"].contains("error"));
    EXPECT_TRUE(s.storage().Exists(GameSaveManager::kCheckpointFileName));  // a dump only reads
}

TEST(SaveDump, ListsTheKeysALoadWouldTakeDefaultsForAndTheStartUpWait) {
    test::SaveScene s;
    // A string for wins costs that key only, so the file still counts as valid and the problem
    // shows up under notes instead of as an error.
    s.Write(GameSaveManager::kSaveFileName, R"({"playerName":"P","wins":"many","maxJumpCount":3})");
    auto dump = SaveDumpSection(s.w.world());
    EXPECT_TRUE(dump["saveFile"]["valid"].get<bool>());
    ASSERT_TRUE(dump["saveFile"].contains("notes"));
    bool wins = false;
    for (const auto& note : dump["saveFile"]["notes"]) wins = wins || note.get<std::string>().find("\"wins\"") != std::string::npos;
    EXPECT_TRUE(wins) << dump.dump();
    // The scene has no load point that would apply the file, so nothing is waiting even though a
    // file exists.
    EXPECT_FALSE(dump["manager"]["awaitingStartupLoad"].get<bool>());
}
