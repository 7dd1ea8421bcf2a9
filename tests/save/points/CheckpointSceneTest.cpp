// The checkpoint pieces of the default city with real physics: the player's capsule
// walks into the trigger volumes, and the death overlay is driven through its buttons.
#include <gtest/gtest.h>

#include "bots/BotBehavior.h"
#include "content/CheckpointBuilder.h"
#include "content/PlayerBuilder.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerController.h"
#include "save/DeathDump.h"
#include "save/GameDeathController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSaveManager.h"
#include "save/GameSavePoint.h"
#include "support/TestWorld.h"

using namespace sky;
using namespace sky::test;

namespace {

// Builds ground, player, managers, overlay, two save cubes and a load point in one world. The
// player starts at z = -20, away from the cube at the origin, so a test decides when the first
// contact happens.
class CheckpointScene : public ::testing::Test {
protected:
    CheckpointScene() {
        // These flags are static and outlive a test's world. Without the reset, a cooldown or
        // capture left by an earlier test could make the load point ignore its contact.
        GameSavePoint::ResetSharedState();
        GameLoadPoint::ResetSharedState();
        BotBehavior::isLoadingCheckpoint = false;
        w.Load([this](World& world) {
            GameObject* ground = world.CreateObject("Ground");
            // The box is 1 high and centred at -0.5, so its top is at y = 0, the height at which
            // the player is built.
            ground->transform().SetPosition(Vec3(0, -0.5f, 0));
            ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
            gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            player = content::BuildPlayer(world, Vec3(0, 0, -20));
            gm->playerController = player->GetComponent<PlayerController>();
            world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
            world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            GameObject* hud = world.CreateObject("HUD");
            hud->tag = "GameCanvas";
            hud->AddComponent<Canvas>();
            death = content::AddDeathOverlay(world);
            cube = content::AddSavePoint(world, Vec3(0, 1, 0), 1);
            content::AddSavePoint(world, Vec3(0, 1, 30), 2);
            content::AddLoadPoint(world, Vec3(40, 1, 0), Vec3(6, 2, 6), true);
        });
        w.Advance(0.5);  // settle on the ground
    }

    // Puts the capsule somewhere; the physics notices the teleport on its next step.
    void Teleport(const Vec3& p) {
        player->transform().SetPosition(p);
        w.Advance(0.2);
    }
    Button* FindButton(const char* path) {
        GameObject* g = w->Find(path);
        // Gives null both for an unknown path and for an object without a Button, so the tests
        // assert on the result before they click.
        return g ? g->GetComponent<Button>() : nullptr;
    }
    float Z() { return player->transform().position().z; }

    TestWorld w{1.0 / 50};
    GameManager* gm = nullptr;
    GameObject* player = nullptr;
    GameDeathController* death = nullptr;
    GameSavePoint* cube = nullptr;
};

}  // namespace

TEST_F(CheckpointScene, CubeSavesOnContactAndALoadPointSendsThePlayerBackThroughTheOverlay) {
    w.Advance(2);  // past the grace of the scene start
    Teleport(Vec3(0, 0, 0));
    ASSERT_TRUE(w.storage().Exists(GameSaveManager::kCheckpointFileName)) << "walking into the cube saves";
    EXPECT_FALSE(cube->canSave());

    Teleport(Vec3(40, 0, 0));
    EXPECT_TRUE(death->isProcessingDeath);
    // The pointer is kept past the respawn, so that the same object can be checked first for being
    // shown and then for being hidden.
    GameObject* overlay = w->Find("DeathOverlay", true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeInHierarchy());

    // The respawn button appears later than the rest of the choice, so this wait is much longer
    // than the one the continue button needs.
    w.Advance(2.2);
    Button* respawn = FindButton("DeathOverlay/Confirmation/RespawnButton");
    ASSERT_NE(respawn, nullptr);
    ASSERT_TRUE(respawn->Click());
    w.Advance(0.2);
    // The checkpoint was saved at the cube at the origin while the load point is at x = 40, so x
    // near 0 shows that the player was sent back. The tolerance leaves room for the physics, which
    // goes on running after the respawn.
    EXPECT_NEAR(player->transform().position().x, 0, 0.01);
    EXPECT_NEAR(Z(), 0, 0.01);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(death->isProcessingDeath);
}

TEST_F(CheckpointScene, WithoutAdvertisementsContinueStillRespawnsAtTheCheckpoint) {
    w.Advance(2);
    Teleport(Vec3(0, 0, 0));
    Teleport(Vec3(40, 0, 0));
    // A short wait is enough here, because the continue button comes with the choice and does not
    // share the respawn button's delay.
    w.Advance(0.2);
    Button* yes = FindButton("DeathOverlay/Confirmation/ContinueButton");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(yes->Click()) << "the continue button is offered at once";
    w.Advance(0.2);
    EXPECT_NEAR(Z(), 0, 0.01);
    EXPECT_FALSE(death->isProcessingDeath);
}

TEST_F(CheckpointScene, DumpFollowsTheFlow) {
    EXPECT_EQ(DeathDumpSection(w.world())["phase"], "idle");
    w.Advance(2);
    Teleport(Vec3(0, 0, 0));
    // Teleport is not used here: its 0.2 seconds could carry the flow past the overlay phase that
    // is checked next.
    player->transform().SetPosition(Vec3(40, 0, 0));
    w.Step(2);  // the load point's contact, well before the choice is offered
    nlohmann::ordered_json d = DeathDumpSection(w.world());
    EXPECT_EQ(d["phase"], "overlay");
    EXPECT_EQ(d["deathOverlayVisible"], true);
    EXPECT_EQ(d["loadPointCooldown"], true);
    EXPECT_EQ(d["savePointsJustLoaded"], true) << "the load opened the save points' grace";
    w.Advance(0.2);
    d = DeathDumpSection(w.world());
    // The choice is up by now, but its no button is still held back, so the dump must report the
    // two separately.
    EXPECT_EQ(d["phase"], "choice");
    EXPECT_EQ(d["confirmationVisible"], true);
    EXPECT_EQ(d["noButtonVisible"], false);
    EXPECT_EQ(d["deathCount"], 1);
    // Ends the handling without pressing a button, and the phase must fall back to idle.
    death->ReturnPlayerControl();
    EXPECT_EQ(DeathDumpSection(w.world())["phase"], "idle");
}
