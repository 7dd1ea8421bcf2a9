/*
 * Checks that a player who has left the world is put back at the restore point. StillPlayer
 * isolates the restore component: a test sets a position, steps and looks at the result and the
 * log. The later tests use the complete player from PlayerScene and let it fall, or load a
 * checkpoint, before the restore steps in. The restore acts during a frame, so a position set by a
 * test stays readable until the next Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayerScene.h"
#include "platform/physics/CharacterController.h"
#include "platform/storage/Storage.h"
#include "player/PlayerRestore.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

// Compares false with everything, so a plain "below minY" check would miss it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A still player (nothing moves it) with its restore component and a point to go back to.
struct StillPlayer {
    test::TestWorld w;
    GameObject* player = nullptr;
    PlayerRestore* restore = nullptr;
    GameObject* point = nullptr;

    explicit StillPlayer(bool withPoint = true) {
        w.Load([&](World& world) {
            World::ConstructionScope scope(world);
            point = world.CreateObject("RestorePoint");
            point->transform().SetPosition(Vec3(1, 2, 3));
            player = world.CreateObject("Player");
            player->tag = "Player";
            player->AddComponent<CharacterController>()->center = Vec3(0, 1, 0);
            restore = player->AddComponent<PlayerRestore>();
            // Without this link the RestorePoint object still exists in the world, so the test
            // without a point also shows that the restore does not look it up by name.
            if (withPoint) restore->teleportPoint = &point->transform();
        });
        w.Step();
    }
};

// The limit itself still counts as inside: -50 stays and -50.01 is restored. A NaN or an infinity
// on one axis is enough, even when the height is fine.
TEST(PlayerRestore, OutOfTheWorldIsBelowMinYOrNotANumber) {
    struct Case {
        Vec3 at;
        bool restored;
    };
    const Case cases[] = {
        {{0, -50.0f, 0}, false}, {{0, -50.01f, 0}, true},     {{0, 10, 0}, false},
        {{0, kNaN, 0}, true},    {{kNaN, 0, 0}, true},         {{0, 0, INFINITY}, true},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the log line of an earlier restore out of this one.
        StillPlayer s;
        s.player->transform().SetPosition(c.at);
        s.w.Step();
        const Vec3 p = s.player->transform().position();
        // Exact comparison works because nothing moves this player after the restore; an
        // unrestored NaN position compares unequal and reads as false.
        const bool atPoint = p == Vec3(1, 2, 3);
        EXPECT_EQ(atPoint, c.restored) << c.at.x << ", " << c.at.y << ", " << c.at.z;
        EXPECT_EQ(s.w.log().Contains("Игрок был телепортирован на точку: RestorePoint"), c.restored);
        EXPECT_TRUE(s.player->GetComponent<CharacterController>()->enabled());
    }
}

TEST(PlayerRestore, WithoutAPointItWarnsOncePerFallAndLeavesThePlayer) {
    StillPlayer s(false);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "PlayerRestore"));
    s.player->transform().SetPosition(Vec3(0, -60, 0));
    s.w.Step(5);
    // The player stays below the limit for all five frames, yet the warning appears once.
    EXPECT_EQ(s.w.log().Count(PlayerRestore::kMissingWarning), 1);
    EXPECT_EQ(s.player->transform().position().y, -60);
}

// The real player walks off a platform's edge into nothing and is back within a
// second of leaving the world, standing on the platform again.
TEST(PlayerRestore, AFallOffTheEdgeEndsOnTheRestorePoint) {
    test::PlayerScene s;
    GameObject* point = s.w->CreateObject("RestorePoint");
    point->transform().SetPosition(Vec3(0, 0.1f, 0));
    auto* restore = s.player->gameObject().AddComponent<PlayerRestore>();
    // Lower than the -5 tested in the loop, so the fall is seen before the restore can undo it.
    // The wait is capped at 600 frames, ten seconds.
    restore->minY = -10;
    restore->teleportPoint = &point->transform();
    s.w.Step();
    s.player->transform().SetPosition(Vec3(25, 0.1f, 0));  // past the 40 m floor
    double outAt = -1;
    for (int i = 0; i < 600 && outAt < 0; ++i) {
        s.w.Step();
        if (s.Position().y < -5) outAt = s.w->time.time;
    }
    ASSERT_GE(outAt, 0) << "the player falls past the edge";
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60; ++i) {
            // Within a metre and not exact, since the player goes on moving after being put back.
            if (glm::length(s.Position() - Vec3(0, 0.1f, 0)) < 1.0f) return true;
            s.w.Step();
        }
        return false;
    }()) << "back at the restore point within a second";
    s.StepUntilGrounded();
    EXPECT_TRUE(s.player->IsGrounded());
    EXPECT_NEAR(s.Position().y, 0, 0.2f) << "standing on the floor, not falling through it";
}

// A checkpoint that lies below the world puts the player there; the restore brings the
// player back at once.
TEST(PlayerRestore, ACheckpointBelowTheWorldEndsOnTheRestorePoint) {
    test::PlayerScene s;
    GameObject* point = s.w->CreateObject("RestorePoint");
    point->transform().SetPosition(Vec3(0, 0.1f, 0));
    auto* restore = s.player->gameObject().AddComponent<PlayerRestore>();
    restore->teleportPoint = &point->transform();
    auto* save = s.w->CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
    s.w.Step();
    ASSERT_TRUE(s.w.storage().WriteTextAtomic(GameSaveManager::kCheckpointFileName,
                                              R"({"playerPosition":{"x":5,"y":-200,"z":5}})"));
    save->LoadCheckpointPosition();
    // Read before the next Step: the load applies the position at once, and a frame would already
    // bring the player back.
    EXPECT_FLOAT_EQ(s.Position().y, -200) << "the stored position was applied";
    s.w.Step();
    EXPECT_LT(glm::length(s.Position() - Vec3(0, 0.1f, 0)), 0.5f);
}

}  // namespace
}  // namespace sky
