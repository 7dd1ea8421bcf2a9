// Each feature's policy step does its thing in the default city, through input only,
// from a prepared state; the checker keeps every rule meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/steps/BossStep.h"
#include "app/autoplay/steps/FinaleStep.h"
#include "app/autoplay/steps/ShopStep.h"
#include "app/autoplay/steps/WheelStep.h"
#include "autoplay/AutoplayFixture.h"
#include "bonuses/LuckSpinManager.h"
#include "bots/BotHealth.h"
#include "bots/FlyingBotBehavior.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelObstaclesDestroy.h"
#include "finale/PostLevelWinZone.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "progression/GameWinController.h"
#include "core/GameManager.h"
#include "pets/PetController.h"
#include "pets/PetShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

namespace sky::test {
namespace {

// A session on the default city whose step under test goes first after the
// advertisement step, with its wish made certain.
struct StepRun {
    // The session is declared last and so destroyed first, while the fixture's city and the two
    // streams handed to it still exist.
    AutoplayFixture fx;
    std::ostringstream out, err;
    std::unique_ptr<AutoplaySession> session;

    // Ten minutes is the length of the whole session, so the waits of one test, added up, have to
    // fit in it. Touch also switches on the mobile option, so the two change together.
    explicit StepRun(uint64_t seed, bool touch = false) : fx(seed) {
        fx.options.minutes = 10;
        fx.options.relaunchEveryMinutes = 0;
        fx.options.touch = touch;
        fx.options.mobile = touch;
        session = std::make_unique<AutoplaySession>(fx.Launch(), fx.options, out, err);
    }
    template <class Step>
    Step& Put(std::unique_ptr<Step> step) {
        // The reference is taken before the pointer is moved away. The policy owns the step from
        // then on, so the returned reference is good for as long as the policy keeps it.
        Step& s = *step;
        session->policy().InsertBefore("rebirth", std::move(step));
        std::string error;
        // The step is in the policy before the session begins, so it takes part from the first
        // frame.
        EXPECT_TRUE(session->Begin(error)) << error;
        return s;
    }
    World& world() { return fx.city->world(); }
    // Steps until `done` holds or `seconds` of play have passed; whether it held.
    template <class Done>
    bool PlayUntil(Done done, double seconds) {
        // Play is counted in frames, 60 to a second: a limit of 5 seconds is 300 frames, one of
        // 0.1 is 6. Real time plays no part, so a slow machine gets the same limit.
        const int64_t end = session->frame() + static_cast<int64_t>(seconds * 60);
        while (session->frame() < end) {
            // Checked before each frame, so a condition that already holds returns at once without
            // playing on. A condition that is never true turns the call into plain waiting.
            if (done()) return true;
            // A session that will not step further ends the wait as a failure, instead of looping
            // without the frame count moving.
            if (!session->StepFrame()) return false;
        }
        // The last frame stepped has not been checked inside the loop yet.
        return done();
    }
    bool Ok() const { return session->checker().ok(); }
    std::string FirstFailure() const {
        // front() needs a non-empty list, so the failures are read just when the checker reports
        // one.
        return Ok() ? std::string() : session->checker().failures().front().Line();
    }
};

// Counts the bought pets under the player, those on inactive objects too, and gives 0 while there
// is no player.
int OwnedPets() {
    int n = 0;
    if (PlayerController* p = PlayerController::Instance())
        for (PetController* pet : p->gameObject().GetComponentsInChildren<PetController>(true)) n += pet->petBought;
    return n;
}

class ShopStepTest : public ::testing::TestWithParam<bool> {};

TEST_P(ShopStepTest, WalksToTheStallBuysAPetTheWinsPayForAndClosesTheScreen) {
    StepRun run(11, GetParam());
    auto step = std::make_unique<ShopStep>();
    // Buying is certain and buying again ruled out, which is what allows the exact count of one
    // more pet below.
    step->buyChance = 1;
    step->buyAgainChance = 0;
    ShopStep& shop = run.Put(std::move(step));
    // Past the start screens, then the wins for any one pet of the stall.
    ASSERT_TRUE(run.PlayUntil([] { return GameManager::Instance() && PlayerController::Instance(); }, 5));
    // The "climb" step being active serves as the sign that the start screens are over and
    // ordinary play has begun.
    ASSERT_TRUE(run.PlayUntil([&] { return run.session->policy().activeStep() == "climb"; }, 30));
    PetShopManager* stall = run.world().FindObjectOfType<PetShopManager>();
    ASSERT_NE(stall, nullptr);
    int dearest = 0;
    for (PetController* p : PlayerController::Instance()->gameObject().GetComponentsInChildren<PetController>(true))
        if (!p->petBought) dearest = std::max(dearest, static_cast<int>(p->petPrice));
    // Set to the highest price among the pets not yet bought, so whichever the step picks can be
    // paid. With prices 5 and 20 the player gets 20, and is left with 15 or 0: less than before,
    // but not negative.
    GameManager::Instance()->Wins = dearest;
    // Taken as a baseline, so pets owned from the start do not count as purchases.
    const int pets = OwnedPets();
    ASSERT_TRUE(run.PlayUntil([&] { return stall->isShopActive; }, 60))
        << "never reached the stall: at " << PlayerController::Instance()->transform().position().x << ", "
        << PlayerController::Instance()->transform().position().z << "; " << run.session->policy().activeStep();
    ASSERT_TRUE(run.PlayUntil([&] { return OwnedPets() > pets; }, 10)) << "bought nothing";
    EXPECT_EQ(OwnedPets(), pets + 1);
    EXPECT_LT(GameManager::Instance()->Wins, dearest) << "the pet was paid for";
    EXPECT_GE(GameManager::Instance()->Wins, 0);
    EXPECT_EQ(shop.bought(), 1);
    ASSERT_TRUE(run.PlayUntil([&] { return !stall->isShopActive; }, 10)) << "the screen stayed open";
    // Well away again, the pet is still owned.
    run.PlayUntil([] { return false; }, 20);
    EXPECT_EQ(OwnedPets(), pets + 1);
    EXPECT_TRUE(run.Ok()) << run.FirstFailure();
}

// Runs the test twice, with GetParam() false for keyboard and mouse and true for touch, which
// StepRun receives as its second argument.
INSTANTIATE_TEST_SUITE_P(DesktopAndTouch, ShopStepTest, ::testing::Values(false, true));

class WheelStepTest : public ::testing::TestWithParam<bool> {};

TEST_P(WheelStepTest, SpinsTheWheelWhenASpinIsFreeAndTakesItsReward) {
    StepRun run(12, GetParam());
    auto step = std::make_unique<WheelStep>();
    step->spinChance = 1;
    // A short interval between asks, so that many tries fit into the 240 seconds allowed below
    // when some of them bring no spin.
    step->askEverySeconds = 5;
    WheelStep& wheel = run.Put(std::move(step));
    LuckSpinManager* manager = run.world().FindObjectOfType<LuckSpinManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->isCooldown);
    // Some advertisements are closed early (no reward, no spin): it tries again.
    ASSERT_TRUE(run.PlayUntil([&] { return manager->isCooldown; }, 240)) << "never spun: " << wheel.spins() << " tries";
    EXPECT_GE(manager->lastSectorIndex, 0) << "the wheel stopped on a sector";
    // At least one rather than exactly one, because tries that ended without a spin are counted as
    // well.
    EXPECT_GE(wheel.spins(), 1);
    ASSERT_TRUE(run.PlayUntil([&] { return !manager->IsPanelOpen(); }, 10)) << "the panel stayed open";
    // The controls are back as they were: on a phone the stick and the jump button too.
    run.PlayUntil([] { return false; }, 0.1);
    PlayerInputManager* controls = PlayerInputManager::Instance();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->controlsEnabled);
    // The stick and the jump button are checked in the touch run alone. activeInHierarchy also
    // catches a hidden parent, which the object's own flag would miss.
    if (GetParam()) {
        EXPECT_TRUE(controls->leftJoystick->gameObject().activeInHierarchy()) << "the stick stayed hidden";
        EXPECT_TRUE(controls->jumpButton->gameObject().activeInHierarchy()) << "the jump button stayed hidden";
    }
    // With a chance of 1 and an ask every 5 seconds, the next 30 seconds would hold several asks;
    // an unchanged count shows that the cooldown holds them back.
    const int spins = wheel.spins();
    run.PlayUntil([] { return false; }, 30);
    EXPECT_EQ(wheel.spins(), spins) << "no spin asked for while the wheel cools down";
    EXPECT_TRUE(run.Ok()) << run.FirstFailure();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndTouch, WheelStepTest, ::testing::Values(false, true));

// Past the first start's screens, in normal play.
void PlayOn(StepRun& run) {
    ASSERT_TRUE(run.PlayUntil([] { return GameManager::Instance() && PlayerController::Instance(); }, 5));
    ASSERT_TRUE(run.PlayUntil([&] { return run.session->policy().activeStep() == "climb"; }, 30));
}

// Where a player stands on the street by a building, on the side facing the start.
void TeleportBeside(World& world, GameObject& building) {
    const Bounds b = building.FindChild("Body")->GetComponent<MeshRenderer>()->bounds();
    // Three units outside the building on its low z side, slightly above the ground. With a body
    // from z 30 to 40 this is z 27.
    Vec3 at(b.center.x, 0.3f, b.min().z - 3);
    // For a building at negative z the side towards z = 0 is the high one: a body from -40 to -30
    // puts the player at -27.
    if (b.center.z < 0) at.z = b.max().z + 3;
    PlayerController::Instance()->transform().SetPosition(at);
    (void)world;
}

TEST(FinaleStepTest, ClimbsTheFinaleTowerAndTapsThroughTheObstacles) {
    StepRun run(13);
    auto step = std::make_unique<FinaleStep>();
    // Both chances at 1 take the draw out of going to the tower and of the hard hits, so the taps
    // counted below do not depend on the seed's luck.
    step->trip.goChance = 1;
    step->hardHitChance = 1;
    FinaleStep& finale = run.Put(std::move(step));
    PlayOn(run);
    PostLevelWinZone* zone = run.world().FindObjectOfType<PostLevelWinZone>();
    // Passing true includes inactive objects. The controller's object is switched off until the
    // finale starts, which is what the first wait below watches for.
    auto* controller = run.world().FindObjectOfType<PostLevelController>(true);
    ASSERT_TRUE(zone && controller);
    // A jump height that carries a series to the tallest roof, at the foot of its tower.
    GameManager::Instance()->MaxJumpHeight = 10000;
    // The zone's parent is the building, the object that has the "Body" child TeleportBeside
    // measures.
    TeleportBeside(run.world(), *zone->gameObject().parent());
    ASSERT_TRUE(run.PlayUntil([&] { return controller->gameObject().activeSelf(); }, 60))
        << "never reached the finale; at y " << PlayerController::Instance()->transform().position().y;
    // The object going inactive again marks the end; isFinished is checked further down, as being
    // hidden alone would not prove that the finale was completed.
    ASSERT_TRUE(run.PlayUntil([&] { return !controller->gameObject().activeSelf(); }, 90)) << "the finale never ended";
    EXPECT_EQ(finale.finales(), 1);
    EXPECT_GE(finale.taps(), 2) << "the obstacles were met with taps";
    int broken = 0;
    for (PostLevelObstaclesDestroy* o : run.world().FindObjectsOfType<PostLevelObstaclesDestroy>(true)) broken += o->isDestroying;
    // Obstacles being destroyed must be at least as many as the taps the step counted, so taps
    // that hit nothing would show here.
    EXPECT_GE(broken, finale.taps());
    EXPECT_TRUE(controller->isFinished);
    EXPECT_TRUE(run.Ok()) << run.FirstFailure();
}

TEST(BossStepTest, FightsTheBossOnItsRoofUntilItFalls) {
    StepRun run(14);
    auto step = std::make_unique<BossStep>();
    step->trip.goChance = 1;
    BossStep& boss = run.Put(std::move(step));
    PlayOn(run);
    FlyingBotBehavior* bot = nullptr;
    // Picks the flying bot with "Boss" in its object's name, since the component alone does not
    // tell the boss from other flying bots.
    for (FlyingBotBehavior* b : run.world().FindObjectsOfType<FlyingBotBehavior>())
        if (b->gameObject().name.find("Boss") != std::string::npos) bot = b;
    ASSERT_NE(bot, nullptr);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The wait
    // below therefore takes either a gone component or one that is no longer alive as the boss's
    // fall.
    Ref<BotHealth> health(bot->GetComponent<BotHealth>());
    ASSERT_TRUE(health);
    // Up on the arena's roof (the climb is the next test's business), with the height
    // to climb back should a bomb send the player down.
    GameManager::Instance()->MaxJumpHeight = 10000;
    GameObject* zone = run.world().FindWithTag("FlyingZone");
    const auto* box = zone->GetComponent<BoxCollider>();
    const Vec3 c = zone->transform().position();
    // The zone's box gives the roof: half its height below the centre is the floor, and 0.3 keeps
    // the player just above it. With the centre at y 60 and a height of 20 that is 50.3. In z the
    // player stands 3 units inside the box's low edge.
    PlayerController::Instance()->transform().SetPosition(Vec3(c.x, c.y - box->size.y / 2 + 0.3f, c.z - box->size.z / 2 + 3));
    // A few frames for the move to take effect before OnArena is asked.
    run.PlayUntil([] { return false; }, 0.1);
    ASSERT_TRUE(boss.OnArena());
    ASSERT_TRUE(run.PlayUntil([&] { return !health || !health->IsAlive(); }, 200))
        << "the boss kept " << health->currentHealth << " health";
    ASSERT_TRUE(run.PlayUntil([] { return GameWinController::Instance() && GameWinController::Instance()->isShown(); }, 5))
        << "no location-complete screen";
    // The dialog step answers it; play goes on.
    ASSERT_TRUE(run.PlayUntil([] { return !GameWinController::Instance()->isShown(); }, 20));
    EXPECT_TRUE(run.Ok()) << run.FirstFailure();
}

TEST(BossStepTest, ClimbsTheArenaTowerWhenASeriesReachesItsRoof) {
    StepRun run(15);
    auto step = std::make_unique<BossStep>();
    step->trip.goChance = 1;
    BossStep& boss = run.Put(std::move(step));
    PlayOn(run);
    GameManager::Instance()->MaxJumpHeight = 10000;
    GameObject* zone = run.world().FindWithTag("FlyingZone");
    GameObject* tower = nullptr;
    for (GameObject* b : run.world().Find("City/Buildings")->children()) {
        const Bounds bb = b->FindChild("Body")->GetComponent<MeshRenderer>()->bounds();
        const Vec3 z = zone->transform().position();
        // Finds the tower by its footprint: the zone's centre must lie within the body's bounds in
        // x and z, edges included. Height is left out, because the zone floats above the roof.
        if (bb.min().x <= z.x && z.x <= bb.max().x && bb.min().z <= z.z && z.z <= bb.max().z) tower = b;
    }
    ASSERT_NE(tower, nullptr);
    TeleportBeside(run.world(), *tower);
    ASSERT_TRUE(run.PlayUntil([&] { return boss.OnArena(); }, 60))
        << "never got up; at y " << PlayerController::Instance()->transform().position().y;
    // Shows that the step under test was in charge on arrival, and not another step that happened
    // to climb the same tower.
    EXPECT_EQ(run.session->policy().activeStep(), "boss");
    EXPECT_TRUE(run.Ok()) << run.FirstFailure();
}

}  // namespace
}  // namespace sky::test
