// Each feature's policy step does its thing in the default city, through input only,
// from a prepared state; the checker keeps every rule meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/steps/ShopStep.h"
#include "app/autoplay/steps/WheelStep.h"
#include "autoplay/AutoplayFixture.h"
#include "bonuses/LuckSpinManager.h"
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
    AutoplayFixture fx;
    std::ostringstream out, err;
    std::unique_ptr<AutoplaySession> session;

    explicit StepRun(uint64_t seed, bool touch = false) : fx(seed) {
        fx.options.minutes = 10;
        fx.options.relaunchEveryMinutes = 0;
        fx.options.touch = touch;
        fx.options.mobile = touch;
        session = std::make_unique<AutoplaySession>(fx.Launch(), fx.options, out, err);
    }
    template <class Step>
    Step& Put(std::unique_ptr<Step> step) {
        Step& s = *step;
        session->policy().InsertBefore("rebirth", std::move(step));
        std::string error;
        EXPECT_TRUE(session->Begin(error)) << error;
        return s;
    }
    World& world() { return fx.city->world(); }
    // Steps until `done` holds or `seconds` of play have passed; whether it held.
    template <class Done>
    bool PlayUntil(Done done, double seconds) {
        const int64_t end = session->frame() + static_cast<int64_t>(seconds * 60);
        while (session->frame() < end) {
            if (done()) return true;
            if (!session->StepFrame()) return false;
        }
        return done();
    }
    bool Ok() const { return session->checker().ok(); }
    std::string FirstFailure() const {
        return Ok() ? std::string() : session->checker().failures().front().Line();
    }
};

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
    step->buyChance = 1;
    step->buyAgainChance = 0;
    ShopStep& shop = run.Put(std::move(step));
    // Past the start screens, then the wins for any one pet of the stall.
    ASSERT_TRUE(run.PlayUntil([] { return GameManager::Instance() && PlayerController::Instance(); }, 5));
    ASSERT_TRUE(run.PlayUntil([&] { return run.session->policy().activeStep() == "climb"; }, 30));
    PetShopManager* stall = run.world().FindObjectOfType<PetShopManager>();
    ASSERT_NE(stall, nullptr);
    int dearest = 0;
    for (PetController* p : PlayerController::Instance()->gameObject().GetComponentsInChildren<PetController>(true))
        if (!p->petBought) dearest = std::max(dearest, static_cast<int>(p->petPrice));
    GameManager::Instance()->Wins = dearest;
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

INSTANTIATE_TEST_SUITE_P(DesktopAndTouch, ShopStepTest, ::testing::Values(false, true));

class WheelStepTest : public ::testing::TestWithParam<bool> {};

TEST_P(WheelStepTest, SpinsTheWheelWhenASpinIsFreeAndTakesItsReward) {
    StepRun run(12, GetParam());
    auto step = std::make_unique<WheelStep>();
    step->spinChance = 1;
    step->askEverySeconds = 5;
    WheelStep& wheel = run.Put(std::move(step));
    LuckSpinManager* manager = run.world().FindObjectOfType<LuckSpinManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->isCooldown);
    // Some advertisements are closed early (no reward, no spin): it tries again.
    ASSERT_TRUE(run.PlayUntil([&] { return manager->isCooldown; }, 240)) << "never spun: " << wheel.spins() << " tries";
    EXPECT_GE(manager->lastSectorIndex, 0) << "the wheel stopped on a sector";
    EXPECT_GE(wheel.spins(), 1);
    ASSERT_TRUE(run.PlayUntil([&] { return !manager->IsPanelOpen(); }, 10)) << "the panel stayed open";
    // The controls are back as they were: on a phone the stick and the jump button too.
    run.PlayUntil([] { return false; }, 0.1);
    PlayerInputManager* controls = PlayerInputManager::Instance();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->controlsEnabled);
    if (GetParam()) {
        EXPECT_TRUE(controls->leftJoystick->gameObject().activeInHierarchy()) << "the stick stayed hidden";
        EXPECT_TRUE(controls->jumpButton->gameObject().activeInHierarchy()) << "the jump button stayed hidden";
    }
    const int spins = wheel.spins();
    run.PlayUntil([] { return false; }, 30);
    EXPECT_EQ(wheel.spins(), spins) << "no spin asked for while the wheel cools down";
    EXPECT_TRUE(run.Ok()) << run.FirstFailure();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndTouch, WheelStepTest, ::testing::Values(false, true));

}  // namespace
}  // namespace sky::test
