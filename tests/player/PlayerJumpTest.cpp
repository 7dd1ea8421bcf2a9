#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PlayerScene.h"

namespace sky::test {
namespace {

// Each movement step integrates gravity before moving, which undershoots the
// continuous apex by about v0 * dt / 2; at 120 frames a second that stays under 1.1 %.
constexpr double kFineFrame = 1.0 / 120.0;

struct HeightCase {
    const char* name;
    float maxJumpHeight;  // height units
    bool controlsEnabled;  // with them on, the input manager's second step halves the flight
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class JumpHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(JumpHeights, FirstJumpRisesThreeMetresAndPowerJumpsMaxJumpHeight) {
    const HeightCase& c = GetParam();
    PlayerScene s({}, kFineFrame);
    s.gm->MaxJumpHeight = c.maxJumpHeight;
    if (!c.controlsEnabled) s.input->DisablePlayerControls();
    ASSERT_TRUE(s.player->IsGrounded());

    const float ground = s.Position().y;
    s.player->Jump();
    EXPECT_NEAR(s.player->VelocityY(), std::sqrt(3 * 2 * 9.81f), 1e-4);
    const float firstApex = s.StepToApex();
    EXPECT_NEAR(firstApex - ground, 3.0f, 3.0f * 0.02f);

    const float powerStart = s.Position().y;
    s.player->Jump();
    EXPECT_EQ(s.player->JumpCount(), 2);
    const float powerApex = s.StepToApex();
    const float expected = c.maxJumpHeight / 100.0f;
    EXPECT_NEAR(powerApex - powerStart, expected, expected * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpHeights,
                         ::testing::Values(HeightCase{"Default1000", 1000, true},
                                           HeightCase{"Default1000ControlsOff", 1000, false},
                                           HeightCase{"Reset100IsLowerThanTheFirst", 100, true},
                                           HeightCase{"Grown2500", 2500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerJump, LaunchSpeedsMatchTheHeights) {
    PlayerScene s;
    s.player->Jump();
    EXPECT_NEAR(s.player->VelocityY(), 7.672f, 1e-3);
    s.w.Advance(0.2);
    s.player->Jump();  // MaxJumpHeight 1000: ten metres
    EXPECT_NEAR(s.player->VelocityY(), 14.007f, 1e-3);
}

TEST(PlayerJump, CooldownIgnoresAQuickSecondPressAndTheLimitHoldsUntilLanding) {
    PlayerScene s;
    ASSERT_EQ(s.gm->MaxJumpCount, 3);
    s.player->Jump();
    s.player->Jump();  // inside the cooldown
    EXPECT_EQ(s.player->JumpCount(), 1);
    EXPECT_FALSE(s.player->canJump);
    s.w.Step(3);  // 0.05 s
    s.player->Jump();
    EXPECT_EQ(s.player->JumpCount(), 1);
    s.w.Step(4);  // past 0.1 s
    EXPECT_TRUE(s.player->canJump);
    s.player->Jump();
    EXPECT_EQ(s.player->JumpCount(), 2);
    s.w.Advance(0.12);
    s.player->Jump();
    EXPECT_EQ(s.player->JumpCount(), 3);
    EXPECT_EQ(s.gm->JumpsLeft, 0);
    s.w.Advance(0.12);
    ASSERT_FALSE(s.player->IsGrounded());
    s.player->Jump();  // the series is used up
    EXPECT_EQ(s.player->JumpCount(), 3);
    EXPECT_EQ(s.gm->JumpsLeft, 0);  // never below zero

    s.StepUntilGrounded();
    EXPECT_EQ(s.player->JumpCount(), 0);
    s.w.Step();
    EXPECT_EQ(s.gm->JumpsLeft, 3);  // the game state refills on landing
    s.player->Jump();
    EXPECT_EQ(s.player->JumpCount(), 1);
}

TEST(PlayerJump, TheFirstSeriesFromTheStartIsFullThoughThePlayerNeverLanded) {
    // The scene's game state starts with no jumps left; standing at the start is no
    // landing, so nothing refills it before the first jump.
    PlayerScene s;
    s.gm->JumpsLeft = 0;
    s.w.Step(3);
    ASSERT_TRUE(s.player->IsGrounded());
    s.player->Jump();
    EXPECT_EQ(s.gm->JumpsLeft, s.gm->MaxJumpCount - 1);
    s.w.Advance(0.12);
    s.player->Jump();
    EXPECT_EQ(s.gm->JumpsLeft, s.gm->MaxJumpCount - 2);
}

TEST(PlayerJump, OneJumpSeriesAllowsOnlyTheFixedFirstJump) {
    PlayerScene s;
    s.gm->MaxJumpCount = 1;
    s.player->Jump();
    s.w.Advance(0.2);
    s.player->Jump();
    EXPECT_EQ(s.player->JumpCount(), 1);
    EXPECT_LT(s.player->VelocityY(), 7.0f);  // still the first flight, slowing down
}

TEST(PlayerJump, WithoutTheGameStateAJumpIsRefusedWithAnError) {
    PlayerSceneOptions o;
    o.withGameManager = false;
    PlayerScene s(o);
    s.player->Jump();
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "PlayerController: GameManager.Instance is null."));
    EXPECT_EQ(s.player->JumpCount(), 0);
    EXPECT_TRUE(s.player->IsGrounded());
}

TEST(PlayerJump, WalkingOffAnEdgeStartsASeriesWithoutAJumpAndLandingRefills) {
    PlayerSceneOptions o;
    o.wideFloor = false;
    PlayerScene s(o);
    s.input->DisablePlayerControls();  // one step a frame keeps the walk simple to follow
    s.gm->JumpsLeft = 1;
    ASSERT_TRUE(s.player->IsGrounded());
    bool left = false;
    for (int i = 0; i < 200 && !left; ++i) {
        s.player->Move({0, 1});  // forwards, towards the platform's edge at z = 2
        s.w.Step();
        left = !s.player->IsGrounded();
    }
    ASSERT_TRUE(left);
    s.w.Step();
    EXPECT_TRUE(s.gm->isJumpSessionActive);
    EXPECT_EQ(s.player->JumpCount(), 0);

    // The first jump in the air is the fixed one.
    s.player->Jump();
    EXPECT_NEAR(s.player->VelocityY(), 7.672f, 1e-3);
    EXPECT_EQ(s.gm->JumpsLeft, 0);
    s.StepUntilGrounded();
    s.w.Step();
    EXPECT_LT(s.Position().y, -4.5f);  // down on the floor below
    EXPECT_FALSE(s.gm->isJumpSessionActive);
    EXPECT_EQ(s.gm->JumpsLeft, s.gm->MaxJumpCount);
    EXPECT_EQ(s.player->JumpCount(), 0);
}

TEST(PlayerJump, PowerJumpShowsTheJumperDecorationsForOneSecond) {
    PlayerScene s;
    GameObject* trail = s.player->gameObject().FindChild("JumpTrail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->activeSelf());
    s.player->Jump();
    EXPECT_FALSE(trail->activeSelf());  // not for the first jump
    s.w.Advance(0.2);
    s.player->Jump();
    EXPECT_TRUE(trail->activeSelf());
    s.w.Advance(0.95);
    EXPECT_TRUE(trail->activeSelf());
    s.w.Advance(0.1);
    EXPECT_FALSE(trail->activeSelf());
}

TEST(PlayerJump, WinJumpLaunchesWithoutCountingAndTakesTheControls) {
    PlayerScene s;
    s.player->PerformWinJump(5);
    EXPECT_NEAR(s.player->VelocityY(), std::sqrt(2 * 9.81f * 5), 1e-4);
    EXPECT_FALSE(s.player->IsGrounded());
    EXPECT_EQ(s.player->JumpCount(), 0);
    EXPECT_FALSE(s.input->controlsEnabled);
    s.w.Step();
    EXPECT_FALSE(s.player->IsGrounded());  // the 0.1 m lift clears the ground test
}

TEST(PlayerJump, ResetStateAndResetVerticalVelocity) {
    PlayerScene s;
    s.player->Jump();
    s.player->ResetState();
    EXPECT_EQ(s.player->JumpCount(), 0);
    EXPECT_TRUE(s.player->canJump);
    s.player->ResetVerticalVelocity();
    EXPECT_EQ(s.player->VelocityY(), 0);
    s.player->Jump();  // accepted again at once, as a first jump
    EXPECT_NEAR(s.player->VelocityY(), 7.672f, 1e-3);
}

}  // namespace
}  // namespace sky::test
