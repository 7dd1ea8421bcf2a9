// The finale played on a small scene: the jump off the roof, the fall, the encounters
// and the end back in normal play.
#include <gtest/gtest.h>

#include "finale/FinaleScene.h"

namespace sky::test {
namespace {

TEST(FinaleFlow, AHardAndASoftHitThenTheFinishEndInNormalTimeAndFixedStep) {
    FinaleScene s;
    s.Build();
    PostLevelController* c = s.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(s.finale->activeSelf());
    s.gm()->MaxJumpHeight = 5000;

    s.StepOntoZone();
    ASSERT_TRUE(s.AdvanceUntil([&] { return s.finale->activeSelf(); }, 3)) << "the win jump activates the finale";
    s.w.Step(2);
    EXPECT_EQ(s.w->time.timeScale, 1.0) << "the jump's slow motion ends with it";
    EXPECT_NEAR(c->startHeight, FinaleScene::kTowerHeight + 6, 0.5f) << "the budget starts at the start point";
    EXPECT_FALSE(PlayerInputManager::Instance()->controlsEnabled);

    // First obstacle: a hard hit shatters it.
    ASSERT_TRUE(s.AdvanceUntil([&] { return c->isSlowingTime; }, 5));
    EXPECT_FLOAT_EQ(static_cast<float>(s.w->time.timeScale), c->timeSlowdownFactor);
    EXPECT_NEAR(s.w->time.fixedDeltaTime, c->timeSlowdownFactor * 0.02, 1e-9);
    EXPECT_TRUE(c->powerAdjustUI->activeSelf()) << "the power panel opens";
    const float speed = s.adjust()->oscillationSpeed;
    s.HitAt(0.5f);
    EXPECT_FLOAT_EQ(s.adjust()->actualPower, 1);
    ASSERT_TRUE(s.AdvanceUntil([&] { return s.obstacle(1)->isDestroying; }, 8));
    EXPECT_FLOAT_EQ(s.adjust()->oscillationSpeed, speed + s.adjust()->oscillationSpeedUp);

    // Second: a weak hit knocks it away with "WrongHit".
    ASSERT_TRUE(s.AdvanceUntil([&] { return c->isSlowingTime && s.adjust()->isOscillating; }, 8));
    s.HitAt(0.2f);
    ASSERT_TRUE(s.AdvanceUntil([&] { return s.obstacle(2)->isDestroying; }, 8));
    EXPECT_EQ(s.audio->lastCommonSound, "WrongHit");
    EXPECT_FLOAT_EQ(s.adjust()->oscillationSpeed, speed + s.adjust()->oscillationSpeedUp) << "a weak hit adds no speed";

    // The rest, hard, until the finish below the finish height.
    for (int n = 3; n <= 5; ++n) {
        ASSERT_TRUE(s.AdvanceUntil([&] { return (c->isSlowingTime && s.adjust()->isOscillating) || !s.finale->activeSelf(); }, 10)) << n;
        if (c->isSlowingTime) s.HitAt(0.5f);
    }
    ASSERT_TRUE(s.AdvanceUntil([&] { return !s.finale->activeSelf(); }, 15));
    EXPECT_TRUE(c->isFinished);
    EXPECT_LE(s.playerY(), c->finishHeight + 0.5f);
    EXPECT_EQ(s.w->time.timeScale, 1.0);
    EXPECT_DOUBLE_EQ(s.w->time.fixedDeltaTime, 0.02);
    EXPECT_TRUE(PlayerInputManager::Instance()->controlsEnabled);
    EXPECT_FALSE(PlayerInputManager::Instance()->isInSpecialMode);
    // About the unspent part of the budget: 5000 over the fall from ~110 to 10, stopped at 20.
    EXPECT_GT(s.gm()->MaxJumpHeight, 100);
    EXPECT_LT(s.gm()->MaxJumpHeight, 5000 * 15.0f / 100.0f);
    // Normal time stays once the obstacles' moments are over.
    s.w.Advance(3);
    EXPECT_EQ(s.w->time.timeScale, 1.0);
    EXPECT_DOUBLE_EQ(s.w->time.fixedDeltaTime, 0.02);
    ASSERT_TRUE(s.AdvanceUntil([&] { return PlayerController::Instance()->IsGrounded(); }, 5)) << "lands in the street";
}

TEST(FinaleFlow, TheHeightBudgetIsSpentOnceOverTheFallToTheThreshold) {
    FinaleScene s;
    s.Build();
    PostLevelController* c = s.controller();
    s.gm()->MaxJumpHeight = 5000;
    s.StepOntoZone();
    ASSERT_TRUE(s.AdvanceUntil([&] { return s.finale->activeSelf(); }, 3));
    s.w.Step(3);  // past the first frame, where a second set-up used to start a second routine
    const float start = c->startHeight;
    EXPECT_NEAR(c->heightDecrementPerMeter, 5000 / (start - c->resetHeightThreshold), 0.01f);
    // Hold the player 50 m lower, as if fallen, with no encounter in the way.
    c->gameObject().Find("Column")->SetActive(false);
    s.Teleport(Vec3(s.player->transform().position().x, start - 50, s.player->transform().position().z));
    PlayerController::Instance()->gravity = 0;
    PlayerController::Instance()->ResetVerticalVelocity();
    s.w.Advance(0.5);
    EXPECT_NEAR(s.gm()->MaxJumpHeight, 5000 - 50 * c->heightDecrementPerMeter, 30) << "spent once, not twice";
}

TEST(FinaleFlow, TheFinishWaitsForTheDelayEvenBelowTheFinishHeight) {
    FinaleScene s;
    s.Build();
    PostLevelController* c = s.controller();
    s.finale->Find("StartPoint")->transform().SetPosition(Vec3(25, 8, 0));
    s.finale->SetActive(true);
    EXPECT_FLOAT_EQ(s.gm()->MaxJumpHeight, 100) << "at or below the threshold the height is reset at once";
    EXPECT_FALSE(c->isHeightDecrementActive);
    s.w.Advance(1.5);
    EXPECT_TRUE(s.finale->activeSelf());
    s.w.Advance(1);
    EXPECT_FALSE(s.finale->activeSelf());
}

}  // namespace
}  // namespace sky::test
