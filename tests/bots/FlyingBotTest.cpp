/*
 * The flying boss is run in its real arena on top of a tower, with a player that the tests move by
 * hand. It starts idle, wakes when the player comes near, and then moves between patrol and chase
 * according to the horizontal distance. A chase alternates between bombing and resting, and it
 * switches the weapon and the health bar on, which go off when it ends. The fixture builds floor,
 * tower, player, arena and bar in that order and runs one frame before the tests read the boss.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bots/BotHealth.h"
#include "bots/BotProgressBarController.h"
#include "bots/FlyingBotAnimator.h"
#include "bots/FlyingBotBehavior.h"
#include "bots/FlyingBotController.h"
#include "content/BossArenaBuilder.h"
#include "content/Colliders.h"
#include "hazards/BombMachineController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using State = FlyingBotBehavior::BotState;
using Phase = FlyingBotBehavior::ChaseState;

// A 20 m tower with the boss arena on its 40 m roof, and a player who stays where the
// test puts them (nothing moves a bare controller).
class FlyingBotTest : public ::testing::Test {
protected:
    FlyingBotTest() : tw(1.0 / 50.0) {
        GameObject* floor = tw->CreateObject("Floor");
        // Half its thickness below zero, so the top of the floor is at height 0.
        floor->transform().SetPosition(Vec3(0, -0.5f, 0));
        content::AddStaticCollider(floor, Vec3(300, 1, 300));
        GameObject* tower = tw->CreateObject("Tower");
        auto* body = MeshRenderer::CreatePrimitive(tw.world(), PrimitiveType::Cube, "Body", tower);
        // A 20 m high body centred at 10 stands on the floor and puts the roof at 20.
        body->transform().SetLocalPosition(Vec3(0, 10, 0));
        body->transform().SetLocalScale(Vec3(40, 20, 40));
        // Size one, because the body's scale already stretches it to 40 by 20 by 40.
        content::AddStaticCollider(&body->gameObject(), Vec3(1));
        player = tw->CreateObject("Player");
        player->tag = "Player";
        player->AddComponent<CharacterController>()->center = Vec3(0, 1, 0);
        // Far beyond the 20 m at which the boss notices a player, so each test starts with an idle
        // boss.
        player->transform().SetPosition(Vec3(60, 0.1f, 0));  // away from the tower
        arena = content::AddBossArena(tw.world(), tower);
        bar = content::AddBossHealthBar(tw.world());
        tw.Step();
        boss = arena.boss->GetComponent<FlyingBotBehavior>();
        bombs = boss->weaponController.Get();
    }

    void PutPlayer(const Vec3& p) { player->transform().SetPosition(p); }
    // The condition is checked before every step and once more at the end, so one that comes true
    // in the last frame still counts.
    bool AdvanceUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += tw.frameDt()) {
            if (done()) return true;
            tw.Step();
        }
        return done();
    }
    float Horizontal() const {
        const Vec3 d = player->transform().position() - boss->transform().position();
        return glm::length(Vec2(d.x, d.z));
    }
    // The player that far from the boss, horizontally, at roof height.
    void PlayerAway(float distance) {
        // Measured from where the boss is now. It moves on afterwards, so the distance holds just
        // for the next few frames.
        const Vec3 b = boss->transform().position();
        PutPlayer(Vec3(b.x + distance, 20.1f, b.z));
    }

    TestWorld tw;
    GameObject* player = nullptr;
    content::BossArena arena;
    BotProgressBarController* bar = nullptr;
    FlyingBotBehavior* boss = nullptr;
    BombMachineController* bombs = nullptr;
};

TEST_F(FlyingBotTest, TheBossHoldsStillUntilThePlayerFirstComesNear) {
    // Five seconds is ten times the boss's half-second check interval, so it has had many chances
    // to stir.
    const Vec3 start = boss->transform().position();
    tw.Advance(5);
    EXPECT_EQ(boss->currentState, State::Idle);
    EXPECT_LT(glm::length(boss->transform().position() - start), 0.01f);
    EXPECT_FALSE(bar->IsProgressUIActive());
}

TEST_F(FlyingBotTest, OneChaseCycleIsThreeSecondsOfBombingAndFiveOfRestOnTheGround) {
    PutPlayer(arena.roofCentre + Vec3(6, 0.1f, 0));
    ASSERT_TRUE(AdvanceUntil([&] { return boss->currentState == State::Chasing; }, 3));
    ASSERT_EQ(boss->currentChaseState, Phase::Flying);
    EXPECT_TRUE(bombs->isActive) << "the weapon goes on with the chase";
    EXPECT_TRUE(bar->IsProgressUIActive()) << "the health bar follows the chasing boss";
    EXPECT_EQ(bar->botHealth.Get(), boss->GetComponent<BotHealth>());

    // Phase changes and how long the weapon was on in each.
    struct Span {
        Phase phase;
        double seconds = 0, firing = 0;
    };
    // The first span is already running when counting starts, so its length is not checked. The
    // loop ends as the fourth opens, which leaves the second and third complete.
    std::vector<Span> spans{{Phase::Flying}};
    const int shotsBefore = bombs->shotsFired;
    while (spans.size() < 4) {
        tw.Step();
        ASSERT_EQ(boss->currentState, State::Chasing);
        if (boss->currentChaseState != spans.back().phase) spans.push_back({boss->currentChaseState});
        // A frame counts fully for the phase it ends in, so a span can be off by a frame of 0.02
        // s; the tolerance of 0.05 s allows for that.
        spans.back().seconds += tw.frameDt();
        if (bombs->isActive) spans.back().firing += tw.frameDt();
    }
    EXPECT_NEAR(spans[1].seconds, 5, 0.05) << "resting";
    EXPECT_NEAR(spans[2].seconds, 3, 0.05) << "bombing";
    EXPECT_NEAR(spans[1].firing, 0, 1e-9) << "no bombs while it rests";
    EXPECT_NEAR(spans[2].firing, spans[2].seconds, 0.05);
    EXPECT_GT(bombs->shotsFired, shotsBefore);
    // Landed in the arena on the roof during its rest.
    EXPECT_EQ(spans[3].phase, Phase::Waiting);
}

TEST_F(FlyingBotTest, AChaseTheDetectionRoutineStartsShowsTheBarAndBombsAtOnceToo) {
    // Shorter than a frame, so the routine is due again in each one. The wait already under way
    // keeps its old length, which is why time must pass before the player is moved.
    boss->updateTargetInterval = 0.001f;  // it checks right after every frame step
    tw.Advance(0.6);                      // once the first half-second wait is over
    PlayerAway(8);
    tw.Step();  // the frame step starts the patrol, the routine then takes up the chase
    ASSERT_EQ(boss->currentState, State::Chasing);
    EXPECT_TRUE(bar->IsProgressUIActive());
    EXPECT_TRUE(bombs->isActive);
}

// Noticing ends at 20 and giving up starts at 30, so at 25 the outcome depends on the state the
// boss is in. Without that gap, a player near a single limit would switch the chase on and off.
TEST_F(FlyingBotTest, ThePlayerAtTwentyFiveKeepsAChaseButIsNotNoticedByAPatrol) {
    PlayerAway(25);
    tw.Advance(1);
    EXPECT_EQ(boss->currentState, State::Idle) << "25 is beyond the radius of 20";
    PlayerAway(10);
    ASSERT_TRUE(AdvanceUntil([&] { return boss->currentState == State::Chasing; }, 3));
    PlayerAway(25);
    tw.Step();
    EXPECT_EQ(boss->currentState, State::Chasing) << "it gives up only past 30";
    PlayerAway(31);
    tw.Step();
    EXPECT_EQ(boss->currentState, State::Patrolling);
    EXPECT_FALSE(bombs->isActive);
    EXPECT_FALSE(bar->IsProgressUIActive()) << "the bar goes with the chase";
    // Heights do not count: straight below, 100 m down, is near.
    PutPlayer(boss->transform().position() - Vec3(0, 100, 0));
    tw.Step();
    EXPECT_EQ(boss->currentState, State::Chasing);
}

TEST_F(FlyingBotTest, APatrolKeepsItsTargetsInsideTheFlightVolumeAndNeverRests) {
    // An idle boss does not patrol by itself, so the player first has to come within 20 m to wake
    // it.
    PlayerAway(15);
    ASSERT_TRUE(AdvanceUntil([&] { return boss->currentState != State::Idle; }, 2));
    PlayerAway(100);  // out of reach: the patrol goes on alone
    tw.Step(2);
    // The boss may have gone straight into a chase; the count below must start from a patrol.
    if (boss->currentState == State::Chasing) {
        ASSERT_TRUE(AdvanceUntil([&] { return boss->currentState == State::Patrolling; }, 2));
    }
    auto* mover = boss->GetComponent<FlyingBotController>();
    Vec3 lastTarget = boss->currentTargetPosition;
    int targets = 0;
    // Twenty seconds at 50 frames each.
    for (int i = 0; i < 50 * 20; ++i) {
        tw.Step();
        ASSERT_EQ(boss->currentState, State::Patrolling);
        EXPECT_TRUE(boss->IsInFlightArea(boss->currentTargetPosition));
        // A changed target means the boss has picked a new one. At least two changes show that the
        // patrol does not end at its first goal.
        if (boss->currentTargetPosition != lastTarget) {
            ++targets;
            lastTarget = boss->currentTargetPosition;
        }
    }
    EXPECT_GE(targets, 2) << "a reached target is replaced";
    EXPECT_FALSE(mover->isStopped) << "a patrolling boss never comes to rest in the air";
}

TEST_F(FlyingBotTest, TheSecondPropellerTurnsTheOtherWayAndTheSpinRisesSmoothly) {
    auto* props = arena.boss->GetComponent<FlyingBotAnimator>();
    ASSERT_EQ(props->propellers.size(), 4u);
    EXPECT_EQ(props->propellerReverseDirection, (std::vector<bool>{false, true, false, false}));
    EXPECT_FLOAT_EQ(props->targetPropellerSpeed, 2000) << "it flies from the start";
    float last = props->currentPropellerSpeed;
    // 150 frames are 3 s, in which the speed must come within 10 of its target of 2000. The bound
    // on one frame's rise is 2000 * 2 * 0.02 = 80, plus a little for rounding.
    for (int i = 0; i < 150; ++i) {
        tw.Step();
        EXPECT_GE(props->currentPropellerSpeed, last);
        EXPECT_LE(props->currentPropellerSpeed - last, 2000 * 2 * tw.frameDt() + 1e-3) << "no jumps";
        last = props->currentPropellerSpeed;
    }
    EXPECT_GT(last, 1990);
    // Both rotations are copied before the step, as the comparison needs the state on either side
    // of one frame.
    const Quat first = props->propellers[0]->localRotation(), second = props->propellers[1]->localRotation();
    tw.Step();
    // Measures how far the propeller's x axis turned about its own z axis. The sign gives the
    // sense of rotation as long as one frame turns it by less than half a circle.
    const float a = math::SignedAngle(first * Vec3(1, 0, 0), props->propellers[0]->localRotation() * Vec3(1, 0, 0),
                                      first * Vec3(0, 0, 1));
    const float b = math::SignedAngle(second * Vec3(1, 0, 0), props->propellers[1]->localRotation() * Vec3(1, 0, 0),
                                      second * Vec3(0, 0, 1));
    // The product is negative exactly when the two signs differ, whichever propeller turns which
    // way.
    EXPECT_LT(a * b, 0.0f) << "opposite senses";
}

TEST_F(FlyingBotTest, ADeadBossDecidesNothingMoreAndClearsItsBar) {
    PutPlayer(arena.roofCentre + Vec3(6, 0.1f, 0));
    ASSERT_TRUE(AdvanceUntil([&] { return boss->currentState == State::Chasing; }, 3));
    ASSERT_TRUE(bar->IsProgressUIActive());
    // Taken while the boss still exists, since the plain pointer must not be used once it is
    // destroyed.
    Ref<GameObject> bossObject(&boss->gameObject());
    boss->GetComponent<BotHealth>()->TakeDamage(1000);
    // The bar has to clear within one frame of the death, long before the body disappears.
    tw.Step();
    EXPECT_FALSE(bar->IsProgressUIActive());
    tw.Advance(2.5);
    EXPECT_FALSE(bossObject) << "gone two seconds after its death";
}

}  // namespace
}  // namespace sky::test
