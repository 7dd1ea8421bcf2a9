/*
 * Runs complete bots in the city and follows them from patrol through chase to capture. A capture
 * first shows its camera view for captureDisplayTime, then raises the static checkpoint flag and
 * hands the player to GameDeathController. While that flag is set no bot captures, and clearing it
 * sends the bots back to patrol. Most capture tests touch the save cube first, because the death
 * flow does not start without a checkpoint. The later tests cover BotController: walking, clashes,
 * wins, death, and outfit pieces that copy the model's joints.
 */
#include <gtest/gtest.h>

#include "bots/BotBehavior.h"
#include "bots/BotController.h"
#include "bots/BotsDump.h"
#include "bots/BotAnimator.h"
#include "bots/BotHealth.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/TextLabel3D.h"
#include "progression/WinController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "platform/storage/Storage.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"
#include "BotCity.h"

namespace sky::test {
namespace {

// Adds nothing to BotCity; it gives these tests a suite name of their own.
class BotBehaviorCity : public BotCity {};

TEST_F(BotBehaviorCity, APatrollingBotWalksAndPausesAroundWhereItAppeared) {
    PutPlayer(Street(-80));  // far beyond the detection radius
    BotBehavior* bot = AddBot(Street(kStreetZ));
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->currentState, BotState::Patrolling);
    const Vec3 start = bot->startPosition;
    float farthest = 0;
    // Walking and waiting happen at different moments, so each is remembered once seen during the
    // 1200 steps.
    bool paused = false, walked = false;
    for (int i = 0; i < 60 * 20; ++i) {
        tw().Step();
        farthest = std::max(farthest, Distance(bot, start));
        paused |= bot->isWaiting;
        walked |= glm::length(bot->navAgent->velocity()) > 1.0f;
        // Checked at each step, since a brief slip into another state would be gone by the end.
        ASSERT_EQ(bot->currentState, BotState::Patrolling);
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(paused) << "arrived at a patrol point, it waits";
    EXPECT_GT(farthest, 2.0f);
    // A patrol stays around startPosition; the 3 m are slack on top of the radius.
    EXPECT_LT(farthest, bot->patrolRadius + 3.0f);
    EXPECT_TRUE(bot->navAgent->isOnNavMesh());
}

// Noticed within 15 m, lost only beyond 22.5 m: a player at 20 m is ignored by a patrolling
// bot and kept by a chasing one.
struct RangeCase {
    const char* name;
    float distance;
    bool chasingAlready;
    BotState expected;
};

// The state a bot is already in picks the limit that counts. At 20 m a patrolling bot is beyond
// the 15 m needed to notice, while a chasing one is still inside the 22.5 m needed to lose the
// player.
class BotRanges : public BotCity, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(BotRanges, DetectionAndLoss) {
    const RangeCase& c = GetParam();
    // The player is placed before the bot exists, so the bot cannot notice them at some earlier
    // position.
    PutPlayer(Street(kStreetZ + c.distance));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    bot->patrolRadius = 0.5f;  // it stays where it is, so only the distance decides
    // Without this a chasing bot would close in and change the distance being tested.
    bot->chaseSpeed = 0;
    // Starts the patrol afresh, so that a destination chosen with the old radius does not carry
    // the bot away.
    bot->ResetBotState();
    if (c.chasingAlready) {
        // A chase has to begin within reach: 5 m starts it, and only then does the player move to
        // the tested distance.
        PutPlayer(Street(kStreetZ + 5));
        ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Chasing; }, 1.0));
        PutPlayer(Street(kStreetZ + c.distance));
    }
    tw().Advance(2.0);
    EXPECT_EQ(bot->currentState, c.expected) << c.name << " at " << Distance(bot, PlayerAt());
}

INSTANTIATE_TEST_SUITE_P(Distances, BotRanges,
                         ::testing::Values(RangeCase{"near", 12, false, BotState::Chasing},
                                           RangeCase{"between", 20, false, BotState::Patrolling},
                                           RangeCase{"between", 20, true, BotState::Chasing},
                                           RangeCase{"far", 30, true, BotState::Patrolling}),
                         [](const auto& info) {
                             // Test names must be unique within a suite, and two rows are called
                             // "between"; the suffix makes them betweenPatrolled and
                             // betweenChased.
                             return std::string(info.param.name) + (info.param.chasingAlready ? "Chased" : "Patrolled");
                         });

TEST_F(BotBehaviorCity, AChasingBotCapturesAtTheCaptureDistanceAndHandsThePlayerToTheDeathFlowOnce) {
    // Puts a checkpoint in place, without which the capture would end with no death flow.
    TouchSaveCube();
    PutPlayer(Street(kStreetZ + 10));
    GameDeathController* death = GameDeathController::Instance();
    ASSERT_NE(death, nullptr);
    const uint64_t before = death->deathCount();  // leaving the start area may have counted one
    BotBehavior* bot = AddBot(Street(kStreetZ));
    // Ten metres is inside the 15 m, so the bot notices, chases and arrives on its own within the
    // time limit.
    ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Capturing; }, 6.0));
    EXPECT_LE(Distance(bot, PlayerAt()), bot->captureDistance + 0.05f);
    EXPECT_FALSE(ControlsOn()) << "the player freezes";
    ASSERT_NE(CameraController::Instance(), nullptr);
    EXPECT_TRUE(CameraController::Instance()->IsInSpecialMode()) << "the camera faces the bot";
    EXPECT_EQ(death->deathCount(), before) << "the capture view comes first";

    // Just past the end of the view: the hand-over, the camera's release and the flag all belong
    // to this moment.
    tw().Advance(bot->captureDisplayTime + 0.1);
    EXPECT_EQ(death->deathCount(), before + 1);
    EXPECT_TRUE(death->isProcessingDeath);
    EXPECT_TRUE(BotBehavior::IsLoadingCheckpoint());
    EXPECT_FALSE(ControlsOn()) << "no controls behind the death overlay";
    EXPECT_FALSE(CameraController::Instance()->IsInSpecialMode());

    // The player stands where they were caught: the bot is back in reach, but the flag holds it.
    tw().Advance(3.0);
    EXPECT_EQ(death->deathCount(), before + 1);
    EXPECT_NE(bot->currentState, BotState::Capturing);

    // Answering no ends the death flow. That must clear the flag, return the controls and send the
    // bot back to patrol, or it could not capture again.
    death->OnNoButtonClick();
    tw().Step(2);
    EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint());
    EXPECT_TRUE(ControlsOn());
    EXPECT_EQ(bot->currentState, BotState::Patrolling);
}

// Both bots reach the hand-over, but the first one raises the shared flag and the second has to
// see it. Otherwise one catch would be counted as two deaths.
TEST_F(BotBehaviorCity, TwoBotsCatchingTogetherLeadToOneDeath) {
    TouchSaveCube();
    PutPlayer(Street(kStreetZ + 8));
    GameDeathController* death = GameDeathController::Instance();
    const uint64_t before = death->deathCount();
    BotBehavior* a = AddBot(Street(kStreetZ));
    // The player stands at +8 between bots at 0 and +16, so both have 8 m to go and their capture
    // views overlap.
    BotBehavior* b = AddBot(Street(kStreetZ + 16));
    ASSERT_TRUE(AdvanceUntil([&] { return a->currentState == BotState::Capturing && b->currentState == BotState::Capturing; }, 6.0))
        << "both show their capture view";
    tw().Advance(a->captureDisplayTime + 1.0);
    EXPECT_EQ(death->deathCount(), before + 1);
    // GameDeathController logs this line when it is asked to start while already busy. Zero lines
    // show that the second bot did not even ask, which the death count alone would not reveal.
    EXPECT_EQ(tw().log().Count("[GameDeathController] Процесс обработки смерти уже активен, пропускаем"), 0)
        << "the second capture saw the flag and handed nothing over";
    EXPECT_FALSE(ControlsOn()) << "the second capture's end leaves the controls to the death flow";
    // Both went back to patrol; still in reach they chase again, and capture nothing.
    EXPECT_NE(a->currentState, BotState::Capturing);
    EXPECT_NE(b->currentState, BotState::Capturing);
    tw().Advance(3.0);
    EXPECT_EQ(death->deathCount(), before + 1);
}

// The capture view keeps running after the bot has left the Capturing state. When the view ends,
// the bot has to look at its state again before handing anyone over; the camera is released either
// way.
TEST_F(BotBehaviorCity, ABotSentBackToPatrolDuringItsCaptureViewHandsNobodyOver) {
    TouchSaveCube();
    PutPlayer(Street(kStreetZ + 10));
    GameDeathController* death = GameDeathController::Instance();
    const uint64_t before = death->deathCount();
    BotBehavior* bot = AddBot(Street(kStreetZ));
    ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Capturing; }, 6.0));
    // Another death's checkpoint load meanwhile: the player respawns far off, every bot goes back to patrol.
    PutPlayer(Street(kStreetZ + 200));
    // Takes the bot out of Capturing while its view is still on screen.
    bot->ResetBotState();
    tw().Advance(bot->captureDisplayTime + 0.1);
    EXPECT_EQ(death->deathCount(), before) << "the respawned player was killed again by a capture already over";
    EXPECT_FALSE(death->isProcessingDeath);
    EXPECT_FALSE(CameraController::Instance()->IsInSpecialMode()) << "the capture view still ends";
}

// When the hand-over comes to nothing, the flag has to be taken back and the controls returned. A
// flag left standing would keep all bots from capturing, and the player would stay frozen.
TEST_F(BotBehaviorCity, ACaptureWithoutACheckpointClearsTheFlagAndGivesTheControlsBack) {
    // The location chosen at the start wrote one.
    ASSERT_TRUE(tw().storage().Delete(GameSaveManager::kCheckpointFileName));
    PutPlayer(Street(kStreetZ + 6));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Capturing; }, 6.0));
    tw().Advance(bot->captureDisplayTime + 0.1);
    EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint()) << "the death flow never started";
    EXPECT_TRUE(ControlsOn());
    EXPECT_FALSE(GameDeathController::Instance()->isProcessingDeath);
}

TEST_F(BotBehaviorCity, ABotStaysInPatrolWhileTheFlagIsSetAndTheResetSendsItBack) {
    PutPlayer(Street(kStreetZ + 4));
    // Set by hand before the bot appears, as if a death were already being handled.
    BotBehavior::isLoadingCheckpoint = true;
    BotBehavior* bot = AddBot(Street(kStreetZ));
    tw().Advance(3.0);
    // The flag blocks the capture, not the chase: at 4 m the bot notices and follows, yet the
    // controls stay on.
    EXPECT_EQ(bot->currentState, BotState::Chasing) << "in reach, but it captures nothing";
    EXPECT_TRUE(ControlsOn());
    // Clears the flag and puts the bots back on patrol within the call, so no step is needed
    // before the check. It also leaves the static flag clear behind this test.
    BotBehavior::ResetLoadingCheckpointFlag();
    EXPECT_EQ(bot->currentState, BotState::Patrolling);
}

// The reset goes to all bots and may come often. If it started another detection routine each
// time, the checks would pile up, so the handle taken at the start has to stay the running one.
TEST_F(BotBehaviorCity, ResetsKeepOneDetectionRoutinePerBot) {
    PutPlayer(Street(-80));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    const RoutineHandle check = bot->detectionRoutine();
    ASSERT_TRUE(bot->IsRoutineRunning(check));
    for (int i = 0; i < 5; ++i) BotBehavior::ResetLoadingCheckpointFlag();
    tw().Step();
    EXPECT_TRUE(bot->IsRoutineRunning(check));
    EXPECT_TRUE(bot->detectionRoutine() == check) << "the same check goes on; no second one was started";
}

TEST_F(BotBehaviorCity, WithoutAHeadTheCaptureCameraStandsTwiceTheOffsetAboveTheBot) {
    TouchSaveCube();
    PutPlayer(Street(kStreetZ + 6));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    // Forces the branch that places the camera from the bot's own position.
    bot->botHead = nullptr;
    ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Capturing; }, 6.0));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vec3 botAt = bot->transform().position(), f = bot->transform().forward();
    // The camera stands captureXOffset in front of the bot along its forward direction and 2 *
    // captureYOffset above its position.
    const Vec3 expected = botAt + Vec3(f.x * bot->captureXOffset, 2 * bot->captureYOffset, f.z * bot->captureXOffset);
    EXPECT_LT(glm::length(cam->transform().position() - expected), 0.05f);
    // A dot product above 0.99 allows about 8 degrees between the view and the line back to the
    // bot.
    EXPECT_GT(glm::dot(cam->transform().forward(), -f), 0.99f) << "it looks back at the bot's face";
}

TEST_F(BotBehaviorCity, APatrolPointOffTheMeshFallsBackToTheStart) {
    BotBehavior* bot = AddBot(Street(kStreetZ));
    // Five hundred metres down, a radius of 5 reaches no mesh. The search must then return its
    // centre unchanged, so that the bot gets a usable destination and the comparison can be exact.
    bot->startPosition = Vec3(0, -500, 0);  // nothing of the mesh within the radius
    bot->patrolRadius = 5;
    EXPECT_EQ(bot->RandomNavMeshPoint(bot->startPosition, bot->patrolRadius), bot->startPosition);
}

TEST_F(BotBehaviorCity, TheDumpListsEveryBotWithItsState) {
    PutPlayer(Street(-80));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    tw().Step(2);
    auto dump = BotsDumpSection(w());
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(dump["count"], 1);
    const auto& b = dump["bots"][0];
    EXPECT_EQ(b["name"], bot->GetComponent<BotController>()->randomName);
    EXPECT_EQ(b["state"], "Patrolling");
    EXPECT_EQ(b["health"], 100.0);
    EXPECT_EQ(b["wins"], 0);
    EXPECT_EQ(b["position"].size(), 3u);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

class BotControllerCity : public BotCity {};

TEST_F(BotControllerCity, ABotOfTheCityWalksOnTheMeshWithItsNameAndAnimation) {
    PutPlayer(Street(-80));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    BotController* c = bot->GetComponent<BotController>();
    EXPECT_FALSE(c->randomName.empty());
    EXPECT_LE(c->randomName.size(), 16u);
    EXPECT_EQ(c->botNameText->text, c->randomName);
    EXPECT_TRUE(c->IsAlive());
    Animator* machine = c->botAnimator->animator.Get();
    ASSERT_NE(machine, nullptr);
    bool ran = false, moving = false;
    // Grounding is asserted at each of the 360 steps, while running and moving need to show up
    // just once.
    for (int i = 0; i < 60 * 6; ++i) {
        tw().Step();
        ran |= machine->GetBool("isRunning");
        moving |= machine->GetBool("isMoving");
        ASSERT_TRUE(c->capsuleController->isGrounded()) << "the mesh carries it";
        ASSERT_TRUE(machine->GetBool("isGrounded"));
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(moving);
}

TEST_F(BotControllerCity, AClashedBotTakesNoDestinationAndAStopGoesIdle) {
    PutPlayer(Street(-80));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    BotController* c = bot->GetComponent<BotController>();
    // With the behaviour off, no patrol destination gets in between, and the path depends on the
    // calls below alone.
    bot->SetEnabled(false);
    c->StopMovement();
    EXPECT_FALSE(c->navAgent->hasPath());
    EXPECT_TRUE(c->botAnimator->isIdle);
    // A clash makes SetDestination do nothing; the same call after the clash must set a path and
    // also undo the earlier StopMovement.
    c->SetClashed(true);
    c->SetDestination(Street(kStreetZ + 10));
    EXPECT_FALSE(c->navAgent->hasPath());
    c->SetClashed(false);
    c->SetDestination(Street(kStreetZ + 10));
    EXPECT_TRUE(c->navAgent->hasPath());
    EXPECT_FALSE(c->navAgent->isStopped()) << "a new destination releases the stop";
}

TEST_F(BotControllerCity, ABotInARooftopWinZoneGainsItsWins) {
    WinController* zone = w().FindObjectOfType<WinController>();
    ASSERT_NE(zone, nullptr);
    tw().Advance(1.0);
    BotBehavior* bot = AddBot(Street(kStreetZ));
    BotController* c = bot->GetComponent<BotController>();
    bot->SetEnabled(false);
    c->navAgent->SetEnabled(false);  // lifted up there by hand, off the street mesh
    bot->transform().SetPosition(zone->transform().position());
    tw().Step(3);
    // An exact match: a second credit during the three steps in the zone would give too many wins.
    EXPECT_EQ(c->botWins, zone->winValue);
}

TEST_F(BotControllerCity, ADeadBotStopsAndIsGoneTwoSecondsLater) {
    PutPlayer(Street(-80));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    BotController* c = bot->GetComponent<BotController>();
    // Ref turns empty when the object is destroyed. The plain pointers bot and c dangle from then
    // on, so the last check goes through ref alone.
    Ref<GameObject> ref(&bot->gameObject());
    // 1000 is well above the bot's 100 health, so this one hit kills. Agent and capsule must be
    // off straight away, not after the two seconds.
    EXPECT_TRUE(c->botHealth->TakeDamage(1000));
    EXPECT_FALSE(c->IsAlive());
    EXPECT_FALSE(c->navAgent->enabled());
    EXPECT_FALSE(c->capsuleController->enabled());
    tw().Advance(2.1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The flag is static and would outlive the scene that raised it. Here the load comes while the
// death flow is still open, so nothing has cleared the flag by the usual way; bots in the new
// scene could otherwise not capture.
TEST_F(BotBehaviorCity, ASceneLoadReadsTheCaptureFlagAsClear) {
    TouchSaveCube();
    PutPlayer(Street(kStreetZ + 6));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Capturing; }, 6.0));
    tw().Advance(bot->captureDisplayTime + 0.1);
    ASSERT_TRUE(BotBehavior::IsLoadingCheckpoint());
    w().LoadScene(content::BuildDefaultCity);
    EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint()) << "the flag went with its scene";
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The outfit hangs on joints of its own: posed like the model's, and reaching out with it.
TEST_F(BotControllerCity, OutfitPiecesFollowTheModelsJointsAndTheCaptureReach) {
    // Twelve metres is within the detection range, so the bot soon runs after the player and its
    // legs swing.
    PutPlayer(Street(kStreetZ + 12));
    BotBehavior* bot = AddBot(Street(kStreetZ));
    GameObject* characters = bot->gameObject().FindChild("Characters");
    GameObject* model = characters->FindChild("Blocky");
    // Compares the named joint of each active outfit piece with the model's joint, allowing 0.01
    // degrees, and returns how many it compared. Callers can check that number, as a comparison
    // over no pieces would pass unnoticed.
    auto follows = [&](const char* joint) {
        const Quat want = model->FindChild(joint)->transform().localRotation();
        int checked = 0;
        characters->FindChild("Parts")->ForEachDescendant([&](GameObject& g) {
            // Inactive pieces are not worn and may keep an old pose; the return skips just this
            // object.
            if (g.name != joint || !g.activeInHierarchy()) return;
            ++checked;
            EXPECT_LT(math::Angle(g.transform().localRotation(), want), 0.01f) << joint << " of " << g.parent()->name;
        });
        return checked;
    };
    bool swung = false;
    for (int i = 0; i < 60 && bot->currentState != BotState::Capturing; ++i) {
        tw().Step();
        // Compared at each step of the walk, so a piece lagging one frame behind the model would
        // show.
        follows("LegL");
        // The identity quaternion is the joint's rest pose, so this asks for more than 10 degrees
        // of swing at some point.
        swung |= math::Angle(model->FindChild("LegL")->transform().localRotation(), Quat(1, 0, 0, 0)) > 10.0f;
    }
    EXPECT_TRUE(swung) << "the model's legs walk";
    EXPECT_GT(follows("LegL"), 0) << "trousers or shoes are always on";
    ASSERT_TRUE(AdvanceUntil([&] { return bot->currentState == BotState::Capturing; }, 6.0));
    // One more step lets the reach be applied to the joints before the angle is read.
    tw().Step();
    EXPECT_NEAR(math::Angle(model->FindChild("ArmL")->transform().localRotation(), Quat(1, 0, 0, 0)), 80.0f, 0.5f);
    follows("ArmL");
    follows("Body");
}

}  // namespace
}  // namespace sky::test
