/*
 * Runs the two lift types through one shared scene, with real physics moving the deck and the
 * player. A boarding trigger starts the ride; LiftMove attaches the player while aboard and counts
 * its return wait from the step off, whereas Lift2Move never attaches and counts from arrival.
 * Fields may be changed between building the scene and its first step, because the lift checks its
 * links and starts up in that step. Times follow from a speed of 2 m/s and a return wait of 3 s,
 * with small margins either side.
 */
#include <gtest/gtest.h>

#include "player/PlayerScene.h"
#include "platform/physics/BoxCollider.h"
#include "progression/Lift2Move.h"
#include "progression/LiftMove.h"
#include "progression/TriggerDetector.h"

namespace sky {
namespace {

// A 3 m platform on the floor of the player's scene, 10 m from the player's start,
// with a boarding trigger just above it and a target 10 m above.
template <class Lift>
struct LiftScene {
    // Owns the world, so the raw pointers below are valid as long as the scene is.
    test::PlayerScene s;
    Lift* lift = nullptr;
    GameObject* trigger = nullptr;
    // The deck is 0.5 m thick and centred here, so its top is at -0.25 + 0.25 = 0, level with the
    // floor.
    inline static const Vec3 kBase{10, -0.25f, 0};

    explicit LiftScene(bool returnToStart = false, bool autoMove = false, float rise = 10) {
        World& w = s.w.world();
        World::ConstructionScope scope(w);
        GameObject* root = w.CreateObject("Lift");
        root->transform().SetPosition(kBase);
        GameObject* deck = w.CreateObject("Deck", root);
        deck->AddComponent<BoxCollider>()->size = Vec3(3, 0.5f, 3);
        trigger = w.CreateObject("Boarding", root);
        // The 2 m high box is centred 1.25 m above the root, so it spans 0.25 to 2.25 m there and
        // its bottom rests on the deck's top. At 2.6 m wide it ends 0.2 m inside each edge of the
        // deck.
        trigger->transform().SetLocalPosition(Vec3(0, 1.25f, 0));
        auto* box = trigger->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(2.6f, 2, 2.6f);
        // Created outside the lift's hierarchy; as a child it would rise with the lift and never
        // be reached.
        GameObject* target = w.CreateObject("LiftTop");
        target->transform().SetPosition(kBase + Vec3(0, rise, 0));
        lift = root->AddComponent<Lift>();
        lift->targetObject = target;
        lift->triggerCollider = box;
        lift->returnToStart = returnToStart;
        lift->autoMove = autoMove;
    }
    Vec3 LiftAt() const { return lift->transform().position(); }
    void Board() {
        // 0.3 m above the root is 0.05 m above the deck, inside the trigger; the steps let physics
        // report the entry.
        s.player->transform().SetPosition(kBase + Vec3(0, 0.3f, 0));
        s.w.Step(3);
    }
    void StepOff() {
        // Onto a ledge beside the top, out of the trigger.
        s.player->transform().SetParent(nullptr, true);
        // Six metres sideways is well past the trigger's 1.3 m half width, and the steps let the
        // exit be noticed.
        s.player->transform().SetPosition(LiftAt() + Vec3(6, 2, 0));
        s.w.Step(2);
    }
};

TEST(Lift, CarriesAStandingPlayerToTheTargetInFiveSeconds) {
    LiftScene<LiftMove> l;
    l.s.w.Step();
    l.Board();
    ASSERT_TRUE(l.lift->hasPlayerAboard());
    EXPECT_TRUE(l.lift->isMoving);
    l.s.w.Advance(2.5);
    // 2.5 s at 2 m/s is 5 m. The tolerance takes in the short distance already covered during
    // Board.
    EXPECT_NEAR(l.LiftAt().y, LiftScene<LiftMove>::kBase.y + 5, 0.3f) << "2 m/s";
    // 0.25 m is half the deck's thickness, the height of its top above the lift's root.
    EXPECT_NEAR(l.s.Position().y - l.LiftAt().y, 0.25f, 0.15f) << "the player rides on the deck";
    l.s.w.Advance(2.6);
    EXPECT_NEAR(l.LiftAt().y, LiftScene<LiftMove>::kBase.y + 10, 0.01f);
    EXPECT_FALSE(l.lift->isMoving);
    EXPECT_TRUE(l.s.player->IsGrounded());
    EXPECT_NEAR(l.s.Position().y, LiftScene<LiftMove>::kBase.y + 10.25f, 0.15f);
}

TEST(Lift, ThePlayerAboardKeepsItsOwnMotion) {
    LiftScene<LiftMove> l;
    l.s.w.Step();
    l.Board();
    const Vec3 before = l.s.Position();
    l.s.w.input().HoldKey("d");  // sideways across the deck while it rises
    l.s.w.Advance(0.3);
    l.s.w.input().ReleaseKey("d");
    const Vec3 after = l.s.Position();
    // Both axes are summed, so the check holds whichever way the key's direction points in the
    // world.
    EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.z - before.z), 0.5f) << "walks on the deck";
    // In 0.3 s the deck rises about 0.6 m, so half of that is a sure sign of riding.
    EXPECT_GT(after.y, before.y + 0.3f) << "and rises with it";
}

TEST(Lift, WithReturnItWaitsAtTheTopWhileAboardAndReturnsThreeSecondsAfterTheStepOff) {
    LiftScene<LiftMove> l(true);
    l.s.w.Step();
    l.Board();
    l.s.w.Advance(5.2);
    ASSERT_FALSE(l.lift->isMoving);
    // Twice the return wait, so a wait counted from arrival would have sent the lift down by now.
    l.s.w.Advance(6);
    EXPECT_NEAR(l.LiftAt().y, LiftScene<LiftMove>::kBase.y + 10, 0.01f) << "stays up while the player is aboard";
    l.StepOff();
    EXPECT_FALSE(l.lift->hasPlayerAboard());
    EXPECT_EQ(l.s.player->transform().parent(), nullptr) << "the player has its old parent back";
    l.s.w.Advance(2.8);
    EXPECT_FALSE(l.lift->isMoving) << "not before 3 s";
    l.s.w.Advance(0.4);
    EXPECT_TRUE(l.lift->isReturning);
    // The 10 m way down takes 5 s.
    l.s.w.Advance(5.5);
    EXPECT_NEAR(l.LiftAt().y, LiftScene<LiftMove>::kBase.y, 0.01f) << "back at the start";
    EXPECT_FALSE(l.lift->isReturnPending());
}

// Stepping off, on again and off again: the return counts from the last step off.
TEST(Lift, OnlyOneReturnWaitIsPendingAndItCountsFromTheLastStepOff) {
    LiftScene<LiftMove> l(true);
    l.s.w.Step();
    l.Board();
    l.s.w.Advance(5.2);
    l.StepOff();
    l.s.w.Advance(2);
    // Boards again 2 s into the first wait, which must cancel it and not just hide it.
    l.s.player->transform().SetPosition(l.LiftAt() + Vec3(0, 0.3f, 0));
    l.s.w.Step(3);
    ASSERT_TRUE(l.lift->hasPlayerAboard());
    EXPECT_FALSE(l.lift->isReturnPending());
    l.StepOff();
    // Four seconds after the first step off but only two after the second, so a first wait left
    // running would already have fired.
    l.s.w.Advance(2);
    EXPECT_FALSE(l.lift->isMoving) << "an older wait would have sent it back by now";
    l.s.w.Advance(1.2);
    EXPECT_TRUE(l.lift->isReturning);
}

TEST(Lift, Lift2ReturnsThreeSecondsAfterArrivingEvenWithThePlayerOnIt) {
    LiftScene<Lift2Move> l(true);
    l.s.w.Step();
    l.Board();
    EXPECT_TRUE(l.lift->isMoving);
    EXPECT_EQ(l.s.player->transform().parent(), nullptr) << "not attached";
    l.s.w.Advance(5.1);
    ASSERT_FALSE(l.lift->isMoving);
    EXPECT_NEAR(l.LiftAt().y, LiftScene<Lift2Move>::kBase.y + 10, 0.01f);
    EXPECT_GT(l.s.Position().y, LiftScene<Lift2Move>::kBase.y + 9.5f) << "pushed up by the deck";
    // The wait began at arrival, slightly before the 5.1 s mark, so 2.8 s more stays just short of
    // 3 s and the next 0.4 s goes past it. A longer first advance would break this.
    l.s.w.Advance(2.8);
    EXPECT_FALSE(l.lift->isMoving);
    l.s.w.Advance(0.4);
    EXPECT_TRUE(l.lift->isReturning) << "whoever is aboard";
}

TEST(Lift, Lift2WaitsItsStartDelay) {
    LiftScene<Lift2Move> l;
    // Set before the first step; the delay then runs from boarding, so three steps after it the
    // lift is still at rest.
    l.lift->moveStartDelay = 1;
    l.s.w.Step();
    l.Board();
    EXPECT_FALSE(l.lift->isMoving);
    l.s.w.Advance(1.1);
    EXPECT_TRUE(l.lift->isMoving);
}

TEST(Lift, AnAutomaticLiftShuttlesWithAPauseAtEachEnd) {
    // No one boards. A 4 m rise takes 2 s and each pause 3 s, so every advance below runs 0.1 s
    // past the next change of state.
    LiftScene<LiftMove> l(false, true, 4);
    l.s.w.Step();
    EXPECT_TRUE(l.lift->isMoving) << "starts at once";
    l.s.w.Advance(2.1);
    EXPECT_FALSE(l.lift->isMoving);
    l.s.w.Advance(3.1);
    EXPECT_TRUE(l.lift->isReturning);
    l.s.w.Advance(2.1);
    EXPECT_NEAR(l.LiftAt().y, LiftScene<LiftMove>::kBase.y, 0.01f);
    l.s.w.Advance(3.1);
    EXPECT_TRUE(l.lift->isMoving);
    // Moving but not returning means that it is on its way up again.
    EXPECT_FALSE(l.lift->isReturning);
}

TEST(Lift, WithoutATargetItLogsAndNeverMoves) {
    LiftScene<LiftMove> l;
    l.lift->targetObject = {};
    l.s.w.Step();
    EXPECT_TRUE(l.s.w.log().Contains(LogLevel::Error, "Целевой объект не назначен для лифта Lift"));
    l.Board();
    l.s.w.Advance(1);
    EXPECT_FALSE(l.lift->isMoving);
    // Compared exactly: without a target the lift's position must not be touched at all, even with
    // a player aboard.
    EXPECT_EQ(l.LiftAt(), LiftScene<LiftMove>::kBase);
}

TEST(Lift, ALiftAddsTheDetectorToItsTriggerAndWarnsWithoutOne) {
    LiftScene<Lift2Move> l;
    l.s.w.Step();
    // The scene never adds this component, so the lift must have done so during its first step.
    EXPECT_NE(l.trigger->GetComponent<TriggerDetector>(), nullptr);
    LiftScene<LiftMove> bare;
    bare.lift->triggerCollider = {};
    bare.s.w.Step();
    EXPECT_TRUE(bare.s.w.log().Contains(LogLevel::Warning, "Триггерный коллайдер не назначен для лифта Lift"));
}

}  // namespace
}  // namespace sky
