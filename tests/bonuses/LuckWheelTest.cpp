// The luck wheel: the draw and its checks, where the wheel stops and what that grants,
// one advertisement per spin and the cooldown.
#include <gtest/gtest.h>

#include "bonuses/LuckSpinController.h"
#include "bonuses/LuckSpinManager.h"
#include "content/BonusBuilder.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionScene.h"

namespace sky::test {
namespace {

// Turns a luck wheel under scripted randomness and a simulated clock, then checks the resting
// angle, the prize and what is locked afterwards. The controller draws a sector by percentage and
// turns the wheel; the manager works out the reward from the angle at rest. The two lists
// therefore run in opposite directions: sector 1 stops at 315 degrees, which is reward 7. A spin
// goes from the opened panel through the spin button and a rewarded advertisement to the turn, the
// grant and the cooldown. The draw falls after the clicks, so its values are scripted just before
// the clock moves on.
struct WheelScene {
    ProgressionScene s;
    LuckSpinManager* manager = nullptr;
    LuckSpinController* controller = nullptr;

    using Setup = std::function<void(LuckSpinManager&, LuckSpinController&)>;
    // The setup runs inside the build callback, after the wheel is wired but before the first
    // frame, so a test can spoil the lists in time for the start-up checks.
    void Build(Setup setup = {}) {
        s.Build([&](ProgressionScene&, World& world) {
            manager = content::AddLuckWheel(world, Vec3(10, 0, 10));
            controller = manager->GetComponent<LuckSpinController>();
            if (setup) setup(*manager, *controller);
        });
        // Its glitter draws from the world's randomness every frame, which the tests script.
        s.w->Find("LuckWheelStand")->SetActive(false);
        s.w.Step();
    }
    void Percentages(std::initializer_list<float> ps) {
        controller->sectors.clear();
        for (float p : ps) controller->sectors.push_back({{}, p});
    }
    // How far the wheel rests from an angle, the short way round.
    float OffBy(float angle) {
        // Adding 540 keeps the value positive before fmod, and taking 180 away centres it on zero.
        // A wheel at 359.9 against 0 gives 899.9, then 179.9, then -0.1, so it is 0.1 off and not
        // 359.9.
        const float d = std::fmod(WheelAngle() - angle + 540.0f, 360.0f) - 180.0f;
        return std::abs(d);
    }
    float WheelAngle() {
        float z = std::fmod(manager->wheel->transform().localEulerAngles().z, 360.0f);
        // fmod keeps the sign, so -45 would stay negative; adding a full turn makes it 315 and
        // holds the result within 0 to 360.
        return z < 0 ? z + 360 : z;
    }
    // Opens the panel and spins for a watched advertisement, the draw scripted: the
    // sector's share of [0, 100], then the turns.
    void SpinTo(float draw) {
        ASSERT_TRUE(manager->mainMenuSpinButton->Click());
        ASSERT_TRUE(manager->spinButton->Click());
        s.w->random.Script({draw, 0.5f});
        // Covers the advertisement and the whole turn, so the wheel is at rest, the prize granted
        // and the cooldown running when this returns.
        s.w.Advance(6.5);
    }
};

TEST(LuckSpinController, TheDrawTakesTheFirstSectorWhoseRunningSumReachesIt) {
    WheelScene w;
    w.Build();
    w.Percentages({10, 20, 30, 40});
    // The running sums are 10, 30, 60 and 100, and a sum that is just reached counts: 0.1 gives 10
    // and stays in sector 0, 0.11 gives 11 and moves to sector 1. The values just short of 0.3 and
    // 0.6 keep float rounding from deciding the result.
    const std::pair<float, int> draws[] = {{0, 0}, {0.1f, 0}, {0.11f, 1}, {0.2999999f, 1}, {0.5999999f, 2}, {0.6001f, 3}, {1, 3}};
    for (auto [r, sector] : draws) {
        w.s.w->random.Script({r});
        EXPECT_EQ(w.controller->ChooseSector(), sector) << r * 100;
    }
}

TEST(LuckSpinController, PercentagesOutOfRangeOrNotSummingToAHundredStopTheSpin) {
    struct Case {
        std::vector<float> percentages;
        bool valid;
        const char* line;
    };
    // The second and third lists do add up to 100, so it is a single percentage that fails them.
    // The last has acceptable percentages and fails by its sum, 50 + 49.9 = 99.9.
    const Case cases[] = {
        {{10, 20, 30, 40}, true, ""},
        {{0.05f, 49.95f, 50}, false, "имеет некорректную вероятность: 0.05%"},
        {{95, 5}, false, "имеет некорректную вероятность: 95%"},
        {{50, 49.9f}, false, "Сумма вероятностей всех секторов равна 99.9%, должна быть 100%."},
    };
    for (const Case& c : cases) {
        WheelScene w;
        w.Build();
        w.controller->sectors.clear();
        for (float p : c.percentages) w.controller->sectors.push_back({{}, p});
        EXPECT_EQ(w.controller->ValidateSectors(), c.valid);
        if (c.valid) continue;
        EXPECT_TRUE(w.s.w.log().Contains(LogLevel::Error, c.line)) << c.line;
        const float before = w.WheelAngle();
        // Spin has to make the check itself: it reports the refusal, and a second later the wheel
        // has not moved.
        w.controller->Spin();
        w.s.w.Advance(1);
        EXPECT_TRUE(w.s.w.log().Contains(LogLevel::Error, "Невозможно начать кручение из-за некорректных данных секторов."));
        EXPECT_FLOAT_EQ(w.WheelAngle(), before);
    }
}

TEST(LuckSpinManager, ARestingAngleNamesTheRewardUnderThePointer) {
    WheelScene w;
    w.Build();
    ASSERT_FLOAT_EQ(w.manager->anglePerSector, 45);
    // Each reward owns the 22.5 degrees on either side of its centre: 22.4 is still 0 and 22.6 is
    // already 1. Angles outside one turn wrap first, so -45 reads as 315 and gives 7, 810 reads as
    // 90 and gives 2, and 337.6 lies close enough to a full turn to give 0.
    const std::pair<float, int> angles[] = {{0, 0}, {22.4f, 0}, {22.6f, 1}, {45, 1}, {315, 7}, {337.6f, 0},
                                            {-45, 7}, {720 + 90, 2}};
    for (auto [angle, index] : angles) EXPECT_EQ(w.manager->SectorIndexAt(angle), index) << angle;
}

TEST(LuckSpinManager, TheCountdownReadsMinutesAndSecondsAndHoursFromAnHour) {
    // Part seconds round up: 299.5 reads as 300 and 59.01 as a full minute, so 00:00 does not show
    // while time is left.
    const std::pair<double, const char*> cases[] = {
        {300, "05:00"}, {299, "04:59"}, {299.5, "05:00"}, {59.01, "01:00"}, {0, "00:00"}, {3661, "01:01:01"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(LuckSpinManager::FormatTime(seconds), text) << seconds;
}

TEST(LuckSpinManager, SectorZeroStopsAtZeroAndGrantsRewardZeroOnce) {
    WheelScene w;
    w.Build();
    w.SpinTo(0);  // the first sector (25 %)
    EXPECT_LT(w.OffBy(0), 0.01f);
    EXPECT_EQ(w.manager->lastSectorIndex, 0);
    EXPECT_EQ(w.s.gm->Wins, 1) << "the 1-win prize";
    EXPECT_TRUE(w.manager->isCooldown);
    // The wheel stays at rest on the same prize during these two seconds, and that must not grant
    // it again.
    w.s.w.Advance(2);
    EXPECT_EQ(w.s.gm->Wins, 1) << "once";
    auto spins = w.s.Events("wheel_spin");
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(spins[0], "prize_type"), "1 Win");
    EXPECT_EQ(ProgressionScene::Param(spins[0], "prize_value"), "1");
}

TEST(LuckSpinManager, SectorOneStopsAt315AndGrantsTheLastReward) {
    WheelScene w;
    w.Build();
    // The controller's second sector is the last prize (10 wins, 5 %), after the first's 25 %.
    w.SpinTo(0.27f);
    // The draw of 27 passes the first sum of 25 and is within the second, 30. Sector 1 then rests
    // one step back from a full turn, 360 - 45 = 315, and 315 / 45 names reward 7.
    EXPECT_LT(w.OffBy(315), 0.01f);
    EXPECT_EQ(w.manager->lastSectorIndex, 7);
    EXPECT_EQ(w.s.gm->Wins, 10);
}

TEST(LuckSpinManager, AHeightPrizeAddsItsHeightUnits) {
    WheelScene w;
    w.Build();
    const float before = w.s.gm->MaxJumpHeight;
    // Sector 6 of the controller rests at prize 2 (+2 m): running sums 25, 30, 37, 45, 55, 65, 80.
    w.SpinTo(0.7f);
    // A draw of 70 lies between 65 and 80. Counting from 0 that is sector 6, which rests at 360 -
    // 6 * 45 = 90 degrees, and 90 / 45 = 2.
    EXPECT_EQ(w.manager->lastSectorIndex, 2);
    EXPECT_NEAR(w.s.gm->MaxJumpHeight, before + 200, 1);
}

TEST(LuckSpinManager, TheCooldownCountsDownLocksTheButtonAndEndsReady) {
    WheelScene w;
    w.Build();
    w.SpinTo(0);
    ASSERT_TRUE(w.manager->isCooldown);
    EXPECT_FALSE(w.manager->spinButton->gameObject().activeSelf());
    EXPECT_FALSE(w.manager->warningImage->gameObject().activeSelf());
    EXPECT_TRUE(w.manager->timerUI->activeSelf());
    const std::string shown = w.manager->cooldownText->text;
    // The wheel stops somewhat before the 6.5 s are over, so the five minutes may already have
    // lost a part of their first second.
    EXPECT_TRUE(shown == "05:00" || shown == "04:59") << shown;
    w.s.w.Advance(1.0);
    EXPECT_EQ(w.manager->cooldownText->text, LuckSpinManager::FormatTime(w.manager->CooldownSecondsLeft()));
    EXPECT_EQ(w.manager->externalCooldownText->text, w.manager->cooldownText->text);
    EXPECT_FALSE(w.manager->spinButton->Click()) << "no spin during the cooldown";
    // Opening the panel hid the HUD, so it has to be closed before the outer countdown can be
    // visible through its parents.
    ASSERT_TRUE(w.manager->luckSpinExitButton->Click());
    EXPECT_TRUE(w.manager->externalCooldownText->gameObject().activeInHierarchy()) << "the HUD counts down too";
    // Calls the handler directly, past the hidden button, so the handler has to refuse by itself.
    // The one event counted below belongs to the first spin.
    w.manager->OnSpinButtonClicked();
    w.s.w.Step(5);
    EXPECT_EQ(w.s.Events("video_ads_started").size(), 1u);
    w.s.w.Advance(300);
    EXPECT_FALSE(w.manager->isCooldown);
    EXPECT_TRUE(w.manager->spinButton->interactable);
    EXPECT_TRUE(w.manager->warningImage->gameObject().activeSelf());
    EXPECT_FALSE(w.manager->externalCooldownText->gameObject().activeSelf());
}

TEST(LuckSpinManager, APanelClosedDuringTheSpinStillGrantsWhenTheWheelStops) {
    WheelScene w;
    w.Build();
    ASSERT_TRUE(w.manager->mainMenuSpinButton->Click());
    ASSERT_TRUE(w.manager->spinButton->Click());
    w.s.w->random.Script({0, 0.5f});
    w.s.w.Advance(1);
    ASSERT_TRUE(w.manager->isSpinning);
    ASSERT_TRUE(w.manager->luckSpinExitButton->Click());
    EXPECT_TRUE(w.s.input->controlsEnabled);
    // The rest of the turn runs with the panel closed, so neither the turn nor the grant may
    // depend on the panel being active.
    w.s.w.Advance(6);
    EXPECT_EQ(w.s.gm->Wins, 1);
}

TEST(LuckSpinManager, OpeningHidesTheHudAndClosingBringsBackWhatWasShown) {
    WheelScene w;
    w.Build();
    GameObject* wins = w.s.hud->FindChild("WinsCounter");
    GameObject* popUp = w.s.hud->FindChild("JumpBonusMessage");
    ASSERT_TRUE(wins && popUp);
    ASSERT_FALSE(popUp->activeSelf());
    ASSERT_TRUE(w.manager->mainMenuSpinButton->Click());
    EXPECT_TRUE(w.manager->IsPanelOpen());
    EXPECT_FALSE(wins->activeSelf());
    EXPECT_FALSE(w.s.input->controlsEnabled);
    ASSERT_TRUE(w.manager->luckSpinExitButton->Click());
    EXPECT_TRUE(wins->activeSelf());
    // Closing restores what was visible at opening. Switching on every HUD child would bring up a
    // message nobody triggered.
    EXPECT_FALSE(popUp->activeSelf()) << "hidden before, hidden after";
    EXPECT_TRUE(w.s.input->controlsEnabled);
}

TEST(LuckSpinManager, ASecondClickWhileTheAdvertisementIsAskedForStartsNoSecondRequest) {
    WheelScene w;
    AdScript slow;
    // A showing of two seconds keeps the request open long enough for the further clicks to fall
    // inside it.
    slow.showSeconds = 2;
    w.s.w.ads().Enqueue(AdFormat::Rewarded, slow);
    w.Build();
    ASSERT_TRUE(w.manager->mainMenuSpinButton->Click());
    ASSERT_TRUE(w.manager->spinButton->Click());
    w.s.w.Step();
    w.manager->OnSpinButtonClicked();
    w.manager->OnSpinButtonClicked();
    w.s.w->random.Script({0, 0.5f});
    // Two seconds of advertisement and a whole spin fit in here, with time left for a second prize
    // to show up if one had been started.
    w.s.w.Advance(9);
    EXPECT_EQ(w.s.Events("video_ads_started").size(), 1u);
    EXPECT_EQ(w.s.gm->Wins, 1) << "one spin, one prize";
}

TEST(LuckSpinManager, AFailedAdvertisementLeavesTheWheelReady) {
    WheelScene w;
    w.s.ScriptRewarded(AdOutcome::DisplayFailure);
    w.Build();
    ASSERT_TRUE(w.manager->mainMenuSpinButton->Click());
    ASSERT_TRUE(w.manager->spinButton->Click());
    w.s.w.Advance(3);
    // No prize was won, so no cooldown may start, and the pending flag must be cleared or the next
    // click would be refused.
    EXPECT_FALSE(w.manager->isCooldown);
    EXPECT_FALSE(w.manager->isAdPending);
    EXPECT_TRUE(w.manager->spinButton->interactable);
    EXPECT_EQ(w.s.gm->Wins, 0);
}

TEST(LuckSpinManager, AnEmptyWheelAndMismatchedListsAreReportedAndGrantNothing) {
    WheelScene w;
    w.Build([](LuckSpinManager& m, LuckSpinController& c) {
        c.sectors.clear();
        // Eight rewards become seven while the sectors go down to none, so the two lists disagree
        // when the manager compares them at start-up.
        m.sectorRewards.pop_back();
    });
    EXPECT_TRUE(w.s.w.log().Contains(LogLevel::Error, "LuckSpinManager: секторов 0, а наград 7"));
    // With no sectors the angle is set to 0 instead of dividing a full turn by zero.
    EXPECT_FLOAT_EQ(w.controller->anglePerSector, 0);
    w.controller->Spin();
    EXPECT_TRUE(w.s.w.log().Contains(LogLevel::Error, "LuckSpinController: Список секторов пуст."));
    // Seven rewards leave 0 to 6 as valid indices, so -1 and 7 are the nearest values outside on
    // either side; both have to be ignored.
    w.manager->ApplyReward(-1);
    w.manager->ApplyReward(7);
    EXPECT_EQ(w.s.gm->Wins, 0);
}

}  // namespace
}  // namespace sky::test
