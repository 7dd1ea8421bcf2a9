/*
 * Checks how the player is put together and what it reports about itself. The builder tests
 * inspect the finished object and its links, then the controller is tried without its parts, with
 * its models inactive and as a duplicate. The last test compares the dump section with the live
 * player. Several results are visible in the log alone, so messages are matched by their exact
 * text and, for the missing parts, by their count.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlayerScene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerAudio.h"
#include "player/PlayerDump.h"

namespace sky::test {
namespace {

TEST(PlayerBuilder, BuildsATaggedCapsuleWithFeetPointsAModelAndTheInput) {
    PlayerScene s;
    GameObject& p = s.player->gameObject();
    EXPECT_EQ(p.tag, "Player");
    EXPECT_EQ(p.layer, content::kPlayerLayer);
    EXPECT_EQ(Layers::LayerToName(content::kPlayerLayer), "Player");
    auto* cc = p.GetComponent<CharacterController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_FLOAT_EQ(cc->height, 1.8f);
    EXPECT_EQ(s.player->characterController.Get(), cc);
    EXPECT_NE(s.player->playerAudio.Get(), nullptr);
    ASSERT_NE(s.player->groundCheckPoint1.Get(), nullptr);
    EXPECT_EQ(&s.player->groundCheckPoint1->gameObject(), p.FindChild("GroundCheck1"));
    EXPECT_EQ(&s.player->groundCheckPoint2->gameObject(), p.FindChild("GroundCheck2"));
    // The ground check must leave out the player's own layer, or the player's own capsule could
    // count as ground.
    EXPECT_EQ(s.player->groundMask & Layers::Mask(content::kPlayerLayer), 0u);
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
        EXPECT_NE(p.Find(std::string("Characters/Blocky/") + part), nullptr) << part;
    EXPECT_EQ(PlayerInputManager::Instance(), s.input);
    EXPECT_EQ(PlayerController::Instance(), s.player);

    // Standing still on the floor: grounded, pressed down, feet a skin width up.
    EXPECT_TRUE(s.player->IsGrounded());
    // Standing keeps a downward speed of -2 plus one frame of gravity: -2 - 9.81 / 60 = -2.1635.
    // StepUntilGrounded relies on this, since it waits for a speed of -2 or lower.
    EXPECT_FLOAT_EQ(s.player->VelocityY(), -2 - 9.81f / 60);
    EXPECT_NEAR(s.Position().y, cc->skinWidth, 0.02f);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "PlayerController: Найден активный аниматор на Characters"));
}

// Here the HUD has no Canvas and the world no input manager. The builder logs an error and leaves
// no joystick behind.
TEST(PlayerBuilder, MobileControlsNeedACanvasAndAnInputManager) {
    TestWorld w;
    GameObject* hud = w->CreateObject("HUD");
    content::BuildMobileControls(w.world(), hud);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "PlayerBuilder:"));
    EXPECT_EQ(hud->FindChild("Joystick"), nullptr);
}

// Three frames run, so a message repeated per frame would be counted three times. The position
// stays exactly zero: without a controller not even gravity applies.
TEST(PlayerController, MissingPartsAreReportedOnceAndNothingMoves) {
    TestWorld w;
    PlayerController* p = nullptr;
    w.Load([&](World& world) { p = world.CreateObject("Player")->AddComponent<PlayerController>(); });
    w.Step(3);
    EXPECT_EQ(w.log().Count("PlayerController: CharacterController component is missing."), 1);
    EXPECT_EQ(w.log().Count("PlayerController: PlayerAudio component is missing."), 1);
    EXPECT_EQ(w.log().Count("PlayerController: PlayerAnimator не найден в активных моделях персонажа."), 1);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "groundCheckPoint"));
    EXPECT_EQ(p->transform().position(), Vec3(0));
    EXPECT_FALSE(p->IsGrounded());
}

TEST(PlayerController, UpdateActiveAnimatorFindsOnlyActiveModels) {
    PlayerScene s;
    GameObject* characters = s.player->gameObject().FindChild("Characters");
    characters->SetActive(false);
    // The controller keeps its animator reference in playerAnimator, so a change of models needs
    // this call; with no active model it clears the old reference.
    s.player->UpdateActiveAnimator();
    EXPECT_EQ(s.player->playerAnimator.Get(), nullptr);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning,
                                   "PlayerController: PlayerAnimator не найден в активных моделях персонажа."));
    characters->SetActive(true);
    s.player->UpdateActiveAnimator();
    EXPECT_EQ(s.player->playerAnimator.Get(), characters->GetComponent<PlayerAnimator>());
}

TEST(PlayerController, ASecondPlayerDestroysItsOwnObject) {
    PlayerScene s;
    GameObject* dup = s.w->CreateObject("Player2");
    dup->AddComponent<PlayerController>();
    // The whole duplicate object is gone after this frame, not just its component, and the first
    // player remains the instance.
    s.w.Step();
    EXPECT_EQ(PlayerController::Instance(), s.player);
    EXPECT_EQ(s.w->Find("Player2"), nullptr);
}

TEST(PlayerDump, ReportsTheJumpStateAndPosition) {
    PlayerScene s;
    s.player->Jump();
    s.w.Step();
    nlohmann::ordered_json d = PlayerDumpSection(s.w.world());
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["JumpCount"], 1);
    // Compared with the live player instead of a fixed value, as one frame after the jump the
    // ground check may still report contact.
    EXPECT_EQ(d["IsGrounded"].get<bool>(), s.player->IsGrounded());
    EXPECT_NEAR(d["VelocityY"].get<double>(), s.player->VelocityY(), 1e-5);
    ASSERT_EQ(d["position"].size(), 3u);
    EXPECT_NEAR(d["position"][1].get<double>(), s.Position().y, 1e-5);
    EXPECT_EQ(d["controlsEnabled"], true);

    // The first scene is still alive here, so a null section shows that the dump looks in the
    // world it is given.
    TestWorld empty;
    EXPECT_TRUE(PlayerDumpSection(empty.world()).is_null());
}

}  // namespace
}  // namespace sky::test
