/*
 * Checks the rebirth station from its text formatting up to paid and free rebirths in a full
 * scene. Both kinds end in the same reset: wins and jumps start over, permanent growth rises, and
 * the next rebirth gets dearer and stronger. They differ in the way in, since the paid one needs
 * enough wins and the free one needs a watched advertisement and an elapsed cooldown. Most tests
 * set the wins directly, call or click the station, and compare counters, labels and the save.
 * Frames are stepped where an advertisement or a timer has to run.
 */
#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "bonuses/JumpBonusSpawnManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/RebirthBonusCollider.h"
#include "progression/RebirthController.h"

namespace sky::test {
namespace {

// ---------------------------------------------------------------- texts

TEST(RebirthTexts, SignGrowthAndCountdownReadAsTheStationShowsThem) {
    struct Case {
        int wins, price;
        float bonus;
        const char* sign;
    };
    // The shortfall is price minus wins, 10 - 9 = 1, and the bonus is shown divided by 100, so 125
    // reads as 1.25 without padding zeros. Equal wins and price already count as enough. The ready
    // text has a space before its second line break, which the comparison includes.
    const Case signs[] = {
        {9, 10, 50, "You need\n 1 more wins\n to get REBIRTH +0.5m/per second\n to grow jump height"},
        {0, 15, 60, "You need\n 15 more wins\n to get REBIRTH +0.6m/per second\n to grow jump height"},
        {10, 10, 50, "You can REBIRTH\n +0.5m/per second \n to grow jump height"},
        {37, 10, 125, "You can REBIRTH\n +1.25m/per second \n to grow jump height"},
    };
    for (const Case& c : signs) EXPECT_EQ(RebirthController::InfoTextFor(c.wins, c.price, c.bonus), c.sign);

    // Growth is kept in hundredths of a metre per second: 110 units read as 1.1, and zero keeps
    // its plus sign.
    const std::pair<float, const char*> growth[] = {{0, "+0m/s"}, {10, "+0.1m/s"}, {60, "+0.6m/s"}, {110, "+1.1m/s"}};
    for (auto [units, text] : growth) EXPECT_EQ(RebirthController::GrowthText(units), text) << units;

    // Fractions of a second are cut off, not rounded: 299.9 becomes 299, which is 4 * 60 + 59. A
    // last 0.4 therefore reads 00:00 although some wait is left.
    const std::pair<double, const char*> countdown[] = {
        {300, "05:00"}, {299.9, "04:59"}, {61, "01:01"}, {59.99, "00:59"}, {0.4, "00:00"}};
    for (auto [seconds, text] : countdown) EXPECT_EQ(RebirthController::CountdownText(seconds), text) << seconds;
}

// ---------------------------------------------------------------- the station

class Rebirth : public ::testing::Test {
protected:
    ProgressionScene s;
    RebirthController* station = nullptr;
    JumpBonusSpawnManager* spawner = nullptr;

    void Build(float cooldown = 300) {
        s.Build([&](ProgressionScene&, World& world) {
            station = content::AddRebirthStation(world, Vec3(-10, 0, 0));
            // Set inside the build, before any frame runs, so the station's timer never works with
            // another cooldown.
            station->freeRebirthCooldown = cooldown;
            spawner = world.CreateObject("JumpBonusSpawnManager")->AddComponent<JumpBonusSpawnManager>();
            // A bare object stands for the bonus, because the tests only count how many are
            // active.
            spawner->jumpBonusPrefab = [](World& w, GameObject* parent) { return w.CreateObject("JumpBonus", parent); };
            // One small spot: it holds one bonus, the rest of the top-up finds no room.
            GameObject* spot = world.CreateObject("JumpBonusSpot");
            spot->AddComponent<BoxCollider>()->size = Vec3(0.2f);
            spawner->spawnPlanes.emplace_back(&spot->transform());
        });
    }
    Text* Label(const char* path) { return s.Find(path)->GetComponent<Text>(); }
    GameObject* Panel() { return station->rebirthUI.Get(); }
    RebirthBonusCollider* Inner() { return station->gameObject().GetComponentInChildren<RebirthBonusCollider>(); }
};

TEST_F(Rebirth, EachRebirthCostsMoreAndGivesTheNextOneABiggerBonus) {
    Build();
    // incrementAfter is the running total, not the gain of one rebirth: 10 + 50 = 60, then + 60 =
    // 120, + 70 = 190 and + 80 = 270. nextPrice and nextBonus are what the station holds
    // afterwards.
    struct Step {
        int price;
        int incrementAfter;
        int nextPrice;
        float nextBonus;
    };
    // Rebirth k costs 10 + 5(k - 1) and adds 50 + 10(k - 1) to the growth of 10.
    const Step steps[] = {{10, 60, 15, 60}, {15, 120, 20, 70}, {20, 190, 25, 80}, {25, 270, 30, 90}};
    int k = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++k);
        // One below the price is tried first in every round, so the raised price is proved to be
        // enforced and not just stored.
        s.gm->Wins = step.price - 1;
        station->ApplyRebirth();
        EXPECT_EQ(station->rebirthCount, k - 1) << "one win short does nothing";
        // Written again in each round because a rebirth leaves no wins over.
        s.gm->Wins = step.price;
        station->ApplyRebirth();
        EXPECT_EQ(station->rebirthCount, k);
        EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, step.incrementAfter);
        EXPECT_EQ(station->winsForRebirth, step.nextPrice);
        EXPECT_FLOAT_EQ(station->rebirthBonus, step.nextBonus);
    }
}

TEST_F(Rebirth, ABonusWithAFractionAddsOnlyItsWholeUnits) {
    Build();
    // Only the amount added is cut to 50, giving 10 + 50 = 60. The stored bonus keeps its fraction
    // and grows by 10 to 60.9, so the cut does not build up.
    station->rebirthBonus = 50.9f;
    s.gm->Wins = 10;
    station->ApplyRebirth();
    EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 60);
    EXPECT_FLOAT_EQ(station->rebirthBonus, 60.9f);
}

TEST_F(Rebirth, NineWinsOfTenAskForOneMoreAndTheApplyButtonStaysLocked) {
    Build();
    s.gm->Wins = 9;
    // The station has two nested triggers: the outer one shows the sign, the inner one opens the
    // panel. They are left in reverse order at the end.
    s.Enter(*station);
    EXPECT_TRUE(station->infoText->gameObject().activeSelf());
    EXPECT_EQ(station->infoText->text, "You need\n 1 more wins\n to get REBIRTH +0.5m/per second\n to grow jump height");
    s.Enter(*Inner());
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(station->applyButton->interactable);
    EXPECT_FALSE(station->rebirthReadyImage->gameObject().activeSelf());
    EXPECT_FALSE(station->applyButton->Click());
    EXPECT_EQ(s.gm->Wins, 9);
    EXPECT_EQ(station->rebirthCount, 0);
    // Current growth is 10 units, 0.1 m/s; the next is 10 + 50 = 60 units, 0.6 m/s.
    EXPECT_EQ(Label("HUD/RebirthPanel/CurrentGrowth")->text, "+0.1m/s");
    EXPECT_EQ(Label("HUD/RebirthPanel/NextGrowth")->text, "+0.6m/s");
    EXPECT_EQ(Label("HUD/RebirthPanel/Price")->text, "10");
    // A win that reaches the price unlocks it at once.
    s.gm->ApplyWinBonus(1);
    // No frame is stepped after the tenth win, so the open panel must react to the win change
    // itself.
    EXPECT_TRUE(station->applyButton->interactable);
    EXPECT_TRUE(station->rebirthReadyImage->gameObject().activeSelf());
    s.Leave(*Inner());
    EXPECT_FALSE(Panel()->activeSelf());
    s.Leave(*station);
    EXPECT_FALSE(station->infoText->gameObject().activeSelf());
}

TEST_F(Rebirth, APaidRebirthSpendsEveryWinStartsTheJumpsAgainAndIsSavedAtOnce) {
    Build();
    // Removes any earlier save, so a file found at the end can only come from the rebirth.
    s.DeleteSaveFile();
    // Well above the price of 10, to show that the surplus of 27 is lost too and not carried over.
    s.gm->Wins = 37;
    s.gm->MaxJumpCount = 4;
    s.gm->MaxJumpHeight = 2350;
    station->ShowRebirthUI();
    ASSERT_TRUE(station->applyButton->Click());
    EXPECT_EQ(s.gm->Wins, 0);
    EXPECT_EQ(s.gm->MaxJumpCount, 1);
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight, 100);
    EXPECT_EQ(s.gm->JumpsLeft, 1);
    EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 60);
    EXPECT_EQ(station->winsForRebirth, 15);
    EXPECT_FLOAT_EQ(station->rebirthBonus, 60);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(spawner->ActiveBonusCount(), 1) << "the jump bonuses are put back";
    EXPECT_EQ(s.audio->lastCommonSound, "RebirthBonus");
    EXPECT_EQ(Label("HUD/WinsCounter/Text")->text, "0");
    EXPECT_TRUE(s.SaveFileExists()) << "a relaunch before the next win must not undo the rebirth";
    EXPECT_EQ(Label("HUD/RebirthPanel/CurrentCount")->text, "1");
    EXPECT_EQ(Label("HUD/RebirthPanel/NextCount")->text, "2");
}

TEST_F(Rebirth, AWatchedFreeRebirthNeedsNoWinsAndStartsTheCooldown) {
    Build();
    s.gm->Wins = 3;
    EXPECT_EQ(station->freeRebirthTimerText->text, "") << "the first free rebirth is there at once";
    EXPECT_TRUE(station->getFreeRebirthButton->interactable);
    station->ShowRebirthUI();
    ASSERT_TRUE(station->getFreeRebirthButton->Click());
    EXPECT_FALSE(Panel()->activeSelf()) << "the advertisement takes the panel away";
    // Controls stay off while the advertisement runs and have to return afterwards, whether it is
    // watched or fails.
    EXPECT_FALSE(s.input->controlsEnabled);
    s.w.Step(5);
    EXPECT_EQ(station->rebirthCount, 1);
    EXPECT_EQ(s.gm->Wins, 0);
    EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 60);
    EXPECT_EQ(spawner->ActiveBonusCount(), 1) << "the jump bonuses are put back";
    EXPECT_TRUE(s.input->controlsEnabled);
    EXPECT_FALSE(Panel()->activeSelf());
    s.w.Advance(1.5);
    EXPECT_FALSE(station->freeRebirthTimerText->text.empty()) << "the timer routine shows the wait";
    EXPECT_FALSE(station->getFreeRebirthButton->interactable);
    // Called by hand so the label shows this moment and not the routine's last refresh. About 1.5
    // seconds plus a few frames have passed, leaving roughly 298.4, which is cut to 04:58.
    station->UpdateFreeRebirthTimer();
    EXPECT_EQ(station->freeRebirthTimerText->text, "04:58");
    s.w.Advance(1.0);
    station->UpdateFreeRebirthTimer();
    EXPECT_EQ(station->freeRebirthTimerText->text, "04:57");
    // Bypasses the locked button on purpose: the method has to refuse by its own check of the
    // cooldown. The single started event below confirms that no second advertisement was shown.
    station->ShowRewardedAdForRebirth();
    s.w.Step(5);
    EXPECT_EQ(station->rebirthCount, 1) << "no second free rebirth while cooling down";
    EXPECT_EQ(s.Events("video_ads_started").size(), 1u);
    auto outcome = s.Events("video_ads_success");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(outcome[0], "placement"), "ad_rev_rebirth");
    EXPECT_EQ(ProgressionScene::Param(outcome[0], "result"), "watched");
}

TEST_F(Rebirth, AFailedAdvertisementChangesNothingAndGivesThePanelBack) {
    // The advertisement is shown and closed early, so this covers a missing reward and not a
    // display error.
    s.ScriptRewarded(AdOutcome::CloseWithoutReward);
    Build();
    s.gm->Wins = 3;
    station->ShowRebirthUI();
    ASSERT_TRUE(station->getFreeRebirthButton->Click());
    s.w.Step(5);
    EXPECT_EQ(station->rebirthCount, 0);
    EXPECT_EQ(s.gm->Wins, 3);
    EXPECT_TRUE(s.input->controlsEnabled);
    // The click hid the panel; a failure brings it back, while a success leaves it closed.
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_DOUBLE_EQ(station->FreeRebirthSecondsLeft(), 0) << "a failure starts no cooldown";
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "RebirthController: Ошибка показа rewarded рекламы (failed)"));
}

TEST_F(Rebirth, WithoutACooldownFreeRebirthsFollowEachOtherAndNoTimerShows) {
    Build(0);
    s.w.Step();
    EXPECT_FALSE(station->freeRebirthTimerText->gameObject().activeSelf());
    station->ShowRewardedAdForRebirth();
    s.w.Step(5);
    station->ShowRewardedAdForRebirth();
    s.w.Step(5);
    EXPECT_EQ(station->rebirthCount, 2);
    // The second free rebirth adds the raised bonus of 60, so free ones grow the bonus just as
    // paid ones do.
    EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 10 + 50 + 60);
}

TEST(RebirthAlone, WithoutTheAdsServiceAFreeRebirthOnlyLogs) {
    TestWorld w;
    RebirthController* station = nullptr;
    w.Load([&](World& world) {
        world.CreateObject("GameManager")->AddComponent<GameManager>();
        // A bare component with no panel, texts or buttons assigned, so the call must also get by
        // without them.
        station = world.CreateObject("Station")->AddComponent<RebirthController>();
    });
    w.Step();
    station->ShowRewardedAdForRebirth();
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "RebirthController: AdsManager не найден!"));
    EXPECT_EQ(station->rebirthCount, 0);
}

}  // namespace
}  // namespace sky::test
