// Lifts, the climbing offer, the gauges and the restore below the world, played in
// the default city.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "hud/ArrowHide.h"
#include "hud/SignController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "platform/storage/Storage.h"
#include "progression/ClimbingBonusController.h"
#include "progression/LiftMove.h"
#include "core/SkyscraperController.h"
#include "progression/TriggerDetector.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// An upper bound in seconds for AdvanceUntil. A wait ends as soon as its condition holds, so a
// generous value costs time only when a test fails.
constexpr double kLongWait = 10;

LiftMove* TheLift(CityScenario& city) { return city->FindObjectOfType<LiftMove>(); }

// A missing point gives NaN, and every comparison with NaN is false. Near then fails instead of
// matching a real position by chance.
Vec3 RestorePoint(CityScenario& city) {
    GameObject* point = city->Find("RestorePoint");
    return point ? point->transform().position() : Vec3(NAN);
}

bool Near(const Vec3& a, const Vec3& b, float d) { return glm::length(a - b) < d; }

// From the street beside the lift: walk onto its deck, ride up, walk onto the roof.
TEST(GaugesScenario, ALiftRideToARooftopWinsThere) {
    CityScenario city;
    LiftMove* lift = TheLift(city);
    ASSERT_NE(lift, nullptr);
    // Copied before the ride, so it keeps the height and place of the lower stop while the lift
    // itself moves.
    const Vec3 bottom = lift->transform().position();
    const int wins = city.game()->Wins;
    city.Teleport(bottom + Vec3(-5, 0.3f, 0));
    city.Step(5);
    GameObject* arrow = city.Find("Arrow_Lift");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetComponent<MeshRenderer>()->enabled()) << "the arrow shows the way";

    // The key stays down across the waits below, because the time needed to board isn't known in
    // advance as Hold would require.
    city.KeyDown("d");  // east, towards the wall the lift climbs
    ASSERT_TRUE(city.AdvanceUntil([&] { return lift->hasPlayerAboard(); }, kLongWait)) << "never boarded";
    // On to the middle of the deck.
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.playerPosition().x > lift->transform().position().x; }, 2));
    city.KeyUp("d");
    city.Advance(0.3);
    EXPECT_FALSE(arrow->GetComponent<MeshRenderer>()->enabled()) << "the arrow hides over the player";
    EXPECT_TRUE(lift->isMoving);

    city.Advance(1.5);
    EXPECT_GT(city.playerPosition().y, bottom.y + 2) << "the player rides up";
    EXPECT_TRUE(city.IsShown("HUD/Altimeter")) << "the altimeter pops up while the height changes";
    EXPECT_EQ(city.TextOf("HUD/Altimeter/Value").back(), 'm');
    ASSERT_TRUE(city.IsShown("HUD/HeightProgress"));
    // rfind with position 0 tests for a prefix: it returns 0 only if the name starts with
    // "Skyscraper_".
    EXPECT_EQ(city.TextOf("HUD/HeightProgress/Name").rfind("Skyscraper_", 0), 0u);

    ASSERT_TRUE(city.AdvanceUntil([&] { return !lift->isMoving; }, kLongWait));
    EXPECT_NEAR(lift->transform().position().y, lift->targetPosition.y, 0.01f);
    EXPECT_TRUE(lift->hasPlayerAboard());
    // The wait is longer than the 2 s the altimeter stays up, with half a second to spare.
    city.Advance(2.5);
    EXPECT_FALSE(city.IsShown("HUD/Altimeter")) << "gone 2 s after the height came to rest";

    city.KeyDown("d");  // onto the roof and into its win zone
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, kLongWait)) << "no rooftop win";
    city.KeyUp("d");
    EXPECT_GT(city.game()->Wins, wins);
    EXPECT_FALSE(lift->hasPlayerAboard());
    // Declining the offer lets the win take its normal course, which ends with the player on the
    // plaza and the lift empty.
    ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/NoButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, kLongWait));
    EXPECT_LT(city.playerPosition().y, 1) << "the win sent the player down to the plaza";
    // The order of these two waits matters. The lift is standing still at the top, so waiting for
    // !isMoving first would succeed at once, before the way back had begun.
    ASSERT_TRUE(city.AdvanceUntil([&] { return lift->isReturning; }, kLongWait)) << "the empty lift goes back";
    ASSERT_TRUE(city.AdvanceUntil([&] { return !lift->isMoving; }, kLongWait));
    EXPECT_NEAR(lift->transform().position().y, bottom.y, 0.01f);
}

// Where a player stands to use what this adds (the lift at both ends, the climbing
// offer and its roof corner, the restore point), no other trigger of the city reaches.
TEST(GaugesScenario, NothingElseGoesOffWhereTheLiftTheOfferAndTheRestorePointStand) {
    CityScenario city;
    LiftMove* lift = TheLift(city);
    auto* offer = city->FindObjectOfType<ClimbingBonusController>();
    ASSERT_TRUE(lift && offer);
    // Both ends of the lift come from its stored start and target, so it needn't be ridden to test
    // the upper stop.
    const Vec3 spots[] = {lift->startPosition, lift->targetPosition, offer->transform().position(),
                          offer->climbingTeleportLocation->transform().position(), RestorePoint(city)};
    auto* physics = city->GetSystem<PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
    for (const Vec3& at : spots) {
        std::vector<Collider*> hits;
        // The capsule stands in for a player at the spot: centres at 0.5 and 1.5 with radius 0.6
        // reach from 0.1 below it to 2.1 above. The mask ~0u takes in all layers, and Collide
        // makes the query report triggers as well.
        physics->OverlapCapsule(at + Vec3(0, 0.5f, 0), at + Vec3(0, 1.5f, 0), 0.6f, hits, ~0u,
                                QueryTriggerInteraction::Collide);
        for (Collider* c : hits) {
            // Solid colliders such as a floor or a deck may well be there; only triggers could set
            // something off.
            if (!c->isTrigger) continue;
            GameObject& g = c->gameObject();
            // A trigger is allowed if its own object carries one of these components. Components
            // on a parent don't count, so a new trigger child of the lift or the offer needs its
            // component listed here.
            const bool ours = g.GetComponent<TriggerDetector>() || g.GetComponent<ArrowHide>() ||
                              g.GetComponent<ClimbingBonusController>() || g.GetComponent<SkyscraperController>();
            EXPECT_TRUE(ours) << g.Path() << " at " << at.x << ", " << at.y << ", " << at.z;
        }
    }
}

// Out past the edge of the grass, the player falls and is back on the plaza within
// a second of leaving the world.
TEST(GaugesScenario, WalkingOffTheEdgeOfTheGroundComesBack) {
    CityScenario city;
    city.Teleport(Vec3(1596, 0.5f, 0));
    city.Step(5);
    city.KeyDown("d");
    // The player must be seen well below the ground first. Only then does the one-second limit of
    // the next wait start, so it measures the return and not the walk to the edge.
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.playerPosition().y < -3; }, kLongWait)) << "never fell";
    city.KeyUp("d");
    ASSERT_TRUE(city.AdvanceUntil([&] { return Near(city.playerPosition(), RestorePoint(city), 1.5f); }, 1.0))
        << "not back within a second; at y " << city.playerPosition().y;
    // One more second shows that the player stays put after the return and doesn't fall again.
    city.Advance(1);
    EXPECT_TRUE(city.player()->IsGrounded());
    EXPECT_TRUE(Near(city.playerPosition(), RestorePoint(city), 1.5f));
    EXPECT_TRUE(city.CanPlay());
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    EXPECT_FALSE(city.IsShown("KeepHeightOffer"));
    // The log line ties the return to the restore point itself; position alone would not tell what
    // moved the player.
    EXPECT_TRUE(city.tw().log().Contains("Игрок был телепортирован на точку: RestorePoint"));
}

// A checkpoint the save manager lets through but that lies under the streets.
TEST(GaugesScenario, ACheckpointUnderTheStreetsComesBackToThePlaza) {
    CityScenario city;
    // Both files go into the running world's storage, and the relaunch reads them back from the
    // same directory. The position lies 5 below street level.
    ASSERT_TRUE(city.tw().storage().WriteTextAtomic(
        GameSaveManager::kCheckpointFileName, R"j({"playerPosition":{"x":30,"y":-5,"z":30},"saveCubeName":"SaveCube (1)"})j"));
    ASSERT_TRUE(city.tw().storage().WriteTextAtomic(GameSaveManager::kSaveFileName, R"({"wins":2})"));
    CityScenario::Options options = city.options();
    // With the default ten frames the fall could be over before the test starts to look. One frame
    // lets the polling below begin as early as possible.
    options.startupFrames = 1;
    city.Relaunch(options);
    bool under = false;
    ASSERT_TRUE(city.AdvanceUntil([&] {
        // The flag remembers that the player was once below -1, because a single frame can't show
        // both that and the return. Without it, a start directly on the plaza would pass although
        // the checkpoint had never been used.
        under = under || city.playerPosition().y < -1;
        return under && Near(city.playerPosition(), RestorePoint(city), 1.5f);
    }, 2.0)) << "at y " << city.playerPosition().y;
    city.Advance(1);
    EXPECT_TRUE(city.CanPlay());
    // The two wins come from the save file written above, so the rescue kept the loaded progress.
    EXPECT_EQ(city.game()->Wins, 2);
}

// The climbing offer at a tower's foot: yes, a watched advertisement, and the player
// stands on its roof with the HUD back.
TEST(GaugesScenario, TheClimbingOfferCarriesThePlayerUpForAWatchedAdvertisement) {
    CityScenario city;
    auto* offer = city->FindObjectOfType<ClimbingBonusController>();
    ASSERT_NE(offer, nullptr);
    // The destination is read before the offer is accepted, so the later checks compare with where
    // the teleport was set to lead.
    const Vec3 roof = offer->climbingTeleportLocation->transform().position();
    city.Teleport(offer->transform().position() + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("ClimbingOffer/Panel"); }, 2));
    EXPECT_EQ(city.TextOf("ClimbingOffer/Panel/Question"), ClimbingBonusController::kQuestion);
    EXPECT_FALSE(city.CanPlay()) << "the HUD steps aside";
    ASSERT_TRUE(city.Click("ClimbingOffer/Panel/YesButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return Near(city.playerPosition(), roof, 1.0f); }, kLongWait));
    // Arrival and the return of the controls are awaited separately, since the player may be on
    // the roof before the HUD is back.
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, kLongWait));
    city.Advance(1);
    // A second after arrival the height is checked again, which would catch a player who had slid
    // or fallen off the roof.
    EXPECT_GT(city.playerPosition().y, roof.y - 1) << "standing on the roof";
    EXPECT_FALSE(city.IsShown("ClimbingOffer/Panel"));
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
}

// Only root objects are examined, and each sign's label is looked up by a path that starts with
// the sign's own name, so signs must have distinct names for each text to be its own.
TEST(GaugesScenario, RoofSignsTellTheWinsWaitingOnTop) {
    CityScenario city;
    int signs = 0;
    for (GameObject* root : city->roots()) {
        auto* sign = root->GetComponent<SignController>();
        if (!sign) continue;
        ++signs;
        EXPECT_NE(city.TextOf(root->name + "/Panel/Text").find("on top of the skyscraper"), std::string::npos);
    }
    // The exact count also keeps the loop above from passing without having found a single sign.
    EXPECT_EQ(signs, 4);
    EXPECT_FALSE(city.TextOf("CountdownBoard/Panel/Time").empty());
}

// The guide arrows look for the player again after the scene reloads.
TEST(GaugesScenario, GuideArrowsFindThePlayerAfterASceneReload) {
    CityScenario city;
    ASSERT_NE(ArrowHide::PlayerController(), nullptr);
    // The reload is only requested here, so frames are stepped before the new scene is looked at.
    city->RequestReloadScene();
    city.Step(3);
    ASSERT_NE(ArrowHide::PlayerController(), nullptr);
    GameObject* player = city->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // A pointer left over from the old scene would not be null either, so the test compares its
    // object with the one now tagged "Player".
    EXPECT_EQ(&ArrowHide::PlayerController()->gameObject(), player) << "the new scene's player";
}

}  // namespace
}  // namespace sky::test
