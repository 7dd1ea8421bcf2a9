/*
 * Checks how the player's animator component turns reported speeds, state setters and real
 * movement into its own flags and into the parameters and states of the platform state machine.
 * Tests that need a model build a PlayerScene, drive it by direct calls or simulated keys, step
 * the world and then read the results; the others put a bare component into a TestWorld, where
 * neither a player nor a model exists. Results that pass through the state machine appear only
 * after the world has been stepped.
 */
#include "player/PlayerAnimator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "player/PlayerScene.h"

namespace sky::test {
namespace {

// Both helpers dereference what Get() returns, so they need a scene whose player has an animator
// that has already found its state machine; the first test asserts both steps.
PlayerAnimator& Anim(PlayerScene& s) { return *s.player->playerAnimator.Get(); }
Animator& Machine(PlayerScene& s) { return *Anim(s).animator.Get(); }

TEST(PlayerAnimator, FindsTheActiveModelsStateMachine) {
    PlayerScene s;
    ASSERT_NE(s.player->playerAnimator.Get(), nullptr);
    ASSERT_NE(Anim(s).animator.Get(), nullptr);
    EXPECT_EQ(Machine(s).gameObject().name, "Blocky");
    EXPECT_TRUE(s.w.log().Contains("Назначен аниматор с активного персонажа: Blocky"));
}

// Two warnings are expected in all, one on creation and one at start. The count is taken after two
// steps, so a warning repeated on each frame would push it above two.
TEST(PlayerAnimator, WithoutAModelItWarnsOnce) {
    TestWorld w;
    GameObject* holder = w->CreateObject("Characters");
    holder->AddComponent<PlayerAnimator>();
    w.Step(2);
    EXPECT_EQ(w.log().Count("Аниматор не найден ни на одном активном персонаже!"), 2) << "on creation and at start";
}

struct SpeedCase {
    float speed;
    float variation;
    bool moving;
};

TEST(PlayerAnimator, ReportedSpeedBecomesTheWalkToRunBlend) {
    // The blend is (speed - 2) / (5 - 2) held within 0 and 1: 3.5 gives 1.5 / 3 = 0.5, 9 is capped
    // at 1, and 1 falls to 0 but still counts as moving. The cases 0.05 and 0.1 bracket the
    // threshold of isMoving.
    const SpeedCase cases[] = {{3.5f, 0.5f, true}, {0.05f, 0, false}, {2, 0, true}, {5, 1, true},
                               {9, 1, true},       {1, 0, true},       {0.1f, 0, true}};
    PlayerScene s;
    // The expected blends are worked out from these two speeds, so the test stops here if the
    // defaults change.
    ASSERT_EQ(s.player->minMoveSpeed, 2);
    ASSERT_EQ(s.player->maxMoveSpeed, 5);
    for (const auto& c : cases) {
        Anim(s).SetMovementSpeed(c.speed);
        EXPECT_FLOAT_EQ(Anim(s).movementSpeed, c.variation) << c.speed;
        EXPECT_EQ(Anim(s).isMoving, c.moving) << c.speed;
    }
    // With both limits at 2 the blend's divisor is zero, and the result must be 0 rather than
    // infinity.
    s.player->maxMoveSpeed = s.player->minMoveSpeed;
    Anim(s).SetMovementSpeed(3);
    EXPECT_EQ(Anim(s).movementSpeed, 0) << "equal speeds";
}

TEST(PlayerAnimator, WithoutAPlayerTheBlendIsHalfTheSpeed) {
    TestWorld w;
    auto* a = w->CreateObject("Characters")->AddComponent<PlayerAnimator>();
    a->SetMovementSpeed(1.2f);
    EXPECT_FLOAT_EQ(a->movementSpeed, 0.6f);
    a->SetMovementSpeed(4);
    EXPECT_FLOAT_EQ(a->movementSpeed, 1);
}

// Members are held as pointers to members, so one loop can run every setter and check its own list
// of flags.
struct FlagCase {
    const char* name;
    void (PlayerAnimator::*set)(bool);
    std::vector<bool PlayerAnimator::*> cleared;
};

TEST(PlayerAnimator, EachSetterClearsTheFlagsItExcludes) {
    using A = PlayerAnimator;
    const FlagCase cases[] = {
        {"InAir", &A::SetInAir, {&A::isIdle}},
        {"Falling", &A::SetFalling, {&A::isIdle, &A::isInAir, &A::isHitting}},
        {"Hitting", &A::SetHitting, {&A::isIdle, &A::isInAir, &A::isFalling}},
        {"HittingHard", &A::SetHittingHard, {&A::isIdle, &A::isInAir, &A::isFalling, &A::isHitting}},
        {"WinJumping", &A::SetWinJumping,
         {&A::isIdle, &A::isRunning, &A::isInAir, &A::isInAirMove, &A::isFalling, &A::isHitting}},
        {"PowerJumping", &A::SetPowerJumping, {&A::isIdle, &A::isRunning, &A::isHitting, &A::isHittingHard}},
        {"Attack", &A::SetAttack, {&A::isIdle, &A::isHitting, &A::isHittingHard, &A::isRunning}},
    };
    const bool A::*const all[] = {&A::isIdle,      &A::isRunning, &A::isInAir,      &A::isInAirMove,
                                  &A::isFalling,   &A::isHitting, &A::isHittingHard};
    for (const auto& c : cases) {
        TestWorld w;
        auto* a = w->CreateObject("Characters")->AddComponent<PlayerAnimator>();
        // The cast is legal because the component itself is not const; only the pointers in the
        // table add it. Raised flags let a later false be credited to the setter.
        for (auto f : all) const_cast<bool&>(a->*f) = true;
        // Its own flag starts off, so the setter has something to change.
        a->isFalling = a->isHitting = a->isHittingHard = a->isWinJumping = a->isPowerJumping = a->isAttack = false;
        // Only this case lowers isInAir. Lowering it for the others would make their checks that
        // it gets cleared, or kept by a power jump, prove nothing.
        if (std::string(c.name) == "InAir") a->isInAir = false;
        (a->*c.set)(true);
        for (auto f : c.cleared) EXPECT_FALSE(a->*f) << c.name;
        if (std::string(c.name) == "PowerJumping") {
            EXPECT_TRUE(a->isInAir) << "a power jump is in the air";
        }
    }
}

TEST(PlayerAnimator, StandingStillCyclesTheIdlePosesWithHalfSecondBlends) {
    PlayerScene s;
    PlayerAnimator& a = Anim(s);
    std::set<float> targets;
    std::vector<double> switches;
    // -1 lies outside the 0 to 1 range of targets, so the first frame always records an entry for
    // the later gaps to be measured from.
    float lastTarget = -1;
    double t = 0;
    const double dt = s.w.frameDt();
    bool sawBetween = false;
    for (int i = 0; i < 60 * 40; ++i) {
        s.w.Step();
        t += dt;
        ASSERT_TRUE(a.isSwitchingIdle);
        const float v = Machine(s).GetFloat("IdleVariation");
        if (v != a.targetIdleVariation) sawBetween = true;
        if (a.targetIdleVariation != lastTarget) {
            switches.push_back(t);
            lastTarget = a.targetIdleVariation;
        }
        targets.insert(a.targetIdleVariation);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
    }
    for (float v : targets) {
        // Five poses are spaced 0.25 apart, so four times a valid target is a whole number: 0.75
        // gives 3, while 0.6 would give 2.4 and fail.
        const float k = v * 4;
        EXPECT_FLOAT_EQ(k, std::round(k)) << v << " is one of 0, 0.25, 0.5, 0.75, 1";
    }
    EXPECT_GE(targets.size(), 3u) << "forty seconds visit several poses";
    EXPECT_TRUE(sawBetween) << "the change is a blend";
    // A new target is drawn every 2 to 5 seconds (drawing the same one shows as no change).
    for (size_t i = 1; i < switches.size(); ++i) EXPECT_GE(switches[i] - switches[i - 1], 2.0 - 2 * dt);
    // The blend ends exactly on its target after half a second.
    s.w.Advance(0.55);
    // A new target may have been drawn during the first wait, leaving its blend unfinished. Draws
    // are at least 2 s apart, so a second wait ends that blend before another can begin.
    if (Machine(s).GetFloat("IdleVariation") != a.targetIdleVariation) {
        s.w.Advance(0.55);
    }
    EXPECT_EQ(Machine(s).GetFloat("IdleVariation"), a.targetIdleVariation);
}

TEST(PlayerAnimator, StartingToRunStopsTheIdleCycleAndResetsIt) {
    PlayerScene s;
    // Starting from a pose above zero matters: had the cycle drawn 0, the zeros below would hold
    // without any reset.
    s.w->random.Script({0.99f});  // the highest pose first
    s.w.Advance(3);
    ASSERT_TRUE(Anim(s).isSwitchingIdle);
    s.w.input().HoldKey("w");
    s.w.Step(2);
    EXPECT_FALSE(Anim(s).isSwitchingIdle);
    EXPECT_EQ(Machine(s).GetFloat("IdleVariation"), 0);
    EXPECT_EQ(Anim(s).idleVariation, 0);
}

TEST(PlayerAnimator, ASingleIdleVariationStaysAtZero) {
    PlayerScene s;
    // Five poses lie 1 / (5 - 1) apart; the same sum for one pose divides by zero, hence the check
    // for a finite value. Twelve seconds are long enough for at least two draws.
    Anim(s).idleAnimations = {"Idle1"};
    Anim(s).OnCharacterChanged();
    s.w.Advance(12);
    EXPECT_EQ(Anim(s).targetIdleVariation, 0);
    EXPECT_EQ(Machine(s).GetFloat("IdleVariation"), 0);
    EXPECT_TRUE(std::isfinite(Anim(s).idleVariation));
}

TEST(PlayerAnimator, APowerJumpIsClearedNextFrameWhileInAirStaysUntilTheLanding) {
    PlayerScene s;
    s.input->OnJumpButtonPressed();
    // Twenty frames outlast the 0.1 s jump cooldown but not the flight, so the next press counts
    // as the second jump.
    s.w.Step(20);
    s.input->OnJumpButtonPressed();  // the second jump of the series
    EXPECT_TRUE(Anim(s).isPowerJumping);
    EXPECT_TRUE(Anim(s).isInAir);
    s.w.Step(2);
    EXPECT_FALSE(Anim(s).isPowerJumping);
    EXPECT_TRUE(Anim(s).isInAir);
    // The state outlives the flag that triggered it: the machine stays in PowerJump although
    // isPowerJumping is already false.
    EXPECT_EQ(Machine(s).currentStateName(), "PowerJump");
    s.StepUntilGrounded();
    s.w.Step(2);
    EXPECT_FALSE(Anim(s).isInAir);
}

// The real physics: walk, run, jump, fall and land, read off the state machine.
TEST(PlayerAnimator, WalkRunJumpFallAndLandOnRealPhysics) {
    PlayerScene s;
    Animator& m = Machine(s);
    EXPECT_EQ(m.currentStateName(), "Idle");
    s.w.input().HoldKey("w");
    s.w.Advance(0.5);
    EXPECT_EQ(m.currentStateName(), "Locomotion");
    EXPECT_TRUE(m.GetBool("isRunning"));
    EXPECT_FLOAT_EQ(m.GetFloat("SpeedVariation"), 0) << "a walk";
    s.w.input().HoldKey("left shift");
    s.w.Advance(0.5);
    EXPECT_FLOAT_EQ(m.GetFloat("SpeedVariation"), 1) << "a run";
    s.w.input().ReleaseKey("left shift");
    s.w.input().ReleaseKey("w");
    s.w.Advance(0.5);
    EXPECT_EQ(m.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(m.GetFloat("SpeedVariation"), 0);

    std::vector<std::string> states;
    // Subscribing only now keeps the walking and running states out of the list, so it holds just
    // the jump's sequence.
    m.OnStateEntered.Subscribe([&states](const std::string& st) { states.push_back(st); });
    s.input->OnJumpButtonPressed();
    s.w.Step(3);
    EXPECT_FALSE(m.GetBool("isGrounded"));
    EXPECT_TRUE(m.GetBool("isInAir"));
    s.StepToApex();
    EXPECT_LT(s.player->VelocityY(), 0) << "falling";
    EXPECT_TRUE(m.GetBool("isInAir"));
    s.StepUntilGrounded();
    // The wait lets the landing state play out, so that Idle is entered and closes the list.
    s.w.Advance(0.6);
    EXPECT_TRUE(m.GetBool("isGrounded"));
    EXPECT_FALSE(m.GetBool("isInAir"));
    EXPECT_EQ(states, (std::vector<std::string>{"Jump", "InAir", "Land", "Idle"}));
}

}  // namespace
}  // namespace sky::test
