/*
 * Places a player around a square area and checks what the GroundController switches on and off.
 * GroundScene builds the area, its bonus spawner, a leaderboard and the tutorial in its
 * constructor and steps two frames, so a test starts with the first set-up already done. MoveTo
 * then changes the player's position and steps once, after which the flags of the spawner, the
 * board and the tutorial are compared. The constructor's arguments choose the area's name, the
 * player's start and which pieces are left out.
 */
#include "core/GroundController.h"

#include <gtest/gtest.h>

#include "bonuses/HeightBonusSpawnManager.h"
#include "leaderboard/LeaderboardController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "support/TestWorld.h"
#include "tutorial/TutorialManager.h"

namespace sky::test {
namespace {

// A 10 x 10 m area from (0, 0) to (10, 10) and a player.
struct GroundScene {
    TestWorld w;
    GroundController* ground = nullptr;
    // Stays null when the scene is built without a spawner, so only tests that keep the default
    // may read it.
    HeightBonusSpawnManager* bonuses = nullptr;
    LeaderboardController* board = nullptr;
    TutorialManager* tutorial = nullptr;
    GameObject* player = nullptr;

    // The default start at (-5, 0, -5) lies outside the area, so entering is a separate step. The
    // name matters too: Ground1 is the area that leaves the tutorial running.
    explicit GroundScene(const char* name = "Ground2", Vec3 playerAt = Vec3(-5, 0, -5), bool withCollider = true,
                         bool withSpawner = true) {
        tutorial = w->CreateObject("Tutorial")->AddComponent<TutorialManager>();
        player = w->CreateObject("Player");
        player->tag = "Player";
        player->transform().SetPosition(playerAt);
        GameObject* g = w->CreateObject(name);
        if (withCollider) {
            auto* mesh = g->AddComponent<MeshCollider>();
            // Four corners and two triangles, 0-2-1 and 0-3-2, which together cover the whole
            // square at y = 0.
            mesh->SetMesh({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {0, 2, 1, 0, 3, 2});
            // The collider is switched off yet the area still works, so the controller depends on
            // the mesh's extent and not on physics contacts.
            mesh->SetEnabled(false);
        }
        ground = g->AddComponent<GroundController>();
        if (withSpawner) {
            GameObject* spawner = w->CreateObject("Bonuses");
            w->CreateObject("BonusContainer", spawner);
            ground->spawnManager = bonuses = spawner->AddComponent<HeightBonusSpawnManager>();
        }
        board = w->CreateObject("Board")->AddComponent<LeaderboardController>();
        ground->leaderboards.push_back(Ref<LeaderboardController>(board));
        w.Step(2);
    }
    // The frame after the move gives the controller a chance to notice it; without it the flags
    // would still describe the old position.
    void MoveTo(Vec3 p) {
        player->transform().SetPosition(p);
        w.Step();
    }
};

struct EdgeCase {
    Vec3 at;
    bool inside;
};

// The limit lies between 0.1 and 0.15 m: x = -0.1 counts as inside and x = -0.15 does not. Heights
// of 400 and -30 change nothing, and (10.1, 10.1) is inside because each axis is widened on its
// own, with no rounding at the corners.
TEST(GroundController, TheFootprintWidenedByTheEdgeOffsetDecidesAtAnyHeight) {
    const EdgeCase cases[] = {
        {{5, 0, 5}, true},       {{-0.1f, 0, 5}, true},  {{10.1f, 0, 5}, true},    {{5, 0, -0.1f}, true},
        {{-0.15f, 0, 5}, false}, {{5, 0, 10.2f}, false}, {{5, 400, 5}, true},      {{5, -30, 5}, true},
        {{10.1f, 0, 10.1f}, true}, {{20, 0, 5}, false},
    };
    GroundScene s;
    for (const auto& c : cases)
        EXPECT_EQ(s.ground->IsOver(c.at), c.inside) << c.at.x << ", " << c.at.y << ", " << c.at.z;
}

TEST(GroundController, EnteringSwitchesTheAreaOnAndLeavingOff) {
    GroundScene s;
    EXPECT_FALSE(s.bonuses->isSpawningEnabled) << "switched off before the first frame";
    EXPECT_FALSE(s.ground->isPlayerInside);
    s.MoveTo({5, 50, 5});
    EXPECT_TRUE(s.ground->isPlayerInside);
    EXPECT_TRUE(s.bonuses->isSpawningEnabled);
    EXPECT_TRUE(s.board->isVisible);
    EXPECT_TRUE(s.tutorial->isTutorialFinished) << "any area but the first ends the tutorial";
    s.MoveTo({30, 0, 5});
    EXPECT_FALSE(s.ground->isPlayerInside);
    EXPECT_FALSE(s.bonuses->isSpawningEnabled);
    EXPECT_FALSE(s.board->isVisible);
}

TEST(GroundController, TheFirstAreaKeepsTheTutorialGoing) {
    GroundScene s("Ground1");
    s.MoveTo({5, 0, 5});
    EXPECT_TRUE(s.ground->isPlayerInside);
    EXPECT_FALSE(s.tutorial->isTutorialFinished);
}

TEST(GroundController, APlayerStartingInsideHasTheAreaOnFromTheFirstFrame) {
    GroundScene s("Ground1", Vec3(5, 0, 5));
    EXPECT_TRUE(s.bonuses->isSpawningEnabled);
    EXPECT_TRUE(s.board->isVisible);
    EXPECT_TRUE(s.ground->isPlayerInside);
}

TEST(GroundController, MissingPiecesAreReportedAndNothingRuns) {
    {
        // The player stands inside the square, so isPlayerInside stays false because of the
        // missing collider and not because of the position.
        GroundScene s("Ground5", Vec3(5, 0, 5), false);
        EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "GroundController: Не найден MeshCollider на Ground5"));
        EXPECT_FALSE(s.ground->isPlayerInside);
    }
    {
        GroundScene s("Ground6", Vec3(5, 0, 5), true, false);
        EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "Ground6"));
        EXPECT_FALSE(s.ground->isPlayerInside);
    }
}

}  // namespace
}  // namespace sky::test
