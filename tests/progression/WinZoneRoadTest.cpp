// The road of one win: the player falls onto a rooftop zone with real physics, earns the
// wins, is sent back, and answers the keep-height offer.
#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "bonuses/BonusAnimationUI.h"
#include "progression/WinController.h"

namespace sky::test {
namespace {

// Answer names the button pressed and, for the Yes values, how the advertisement ends. YesWatched
// scripts no outcome in SetUp, so it runs on the scene's default one.
enum class Answer { YesWatched, YesFailed, YesFailedTwice, No };

struct RoadCase {
    const char* name;
    Answer answer;
    // MaxJumpHeight once the offer is answered. It starts at 2350, so 2350 here means the height
    // was kept and 100 that it was given up.
    float heightAfter;
    const char* adResult;  // nullptr: no advertisement asked for
};

class WinZoneRoad : public ::testing::TestWithParam<RoadCase> {
protected:
    ProgressionScene s;
    WinController* zone = nullptr;

    void SetUp() override {
        const RoadCase& c = GetParam();
        if (c.answer == Answer::YesFailed) s.ScriptRewarded(AdOutcome::DisplayFailure);
        if (c.answer == Answer::YesFailedTwice) s.ScriptRewarded(AdOutcome::FailTwice);
        s.Build([&](ProgressionScene& sc, World& world) {
            zone = content::AddRooftopWinZone(world, sc.tower, 2, ProgressionScene::kStart);
        });
        // A count above zero tells adding from overwriting: the zone is worth 2, so one win must
        // give 6 and a second one 8.
        s.gm->Wins = 4;
        s.gm->MaxJumpHeight = 2350;
    }
};

TEST_P(WinZoneRoad, ALandingOnTheRoofGrantsWinsSendsThePlayerBackAndAsksToKeepTheHeight) {
    const RoadCase& c = GetParam();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->isReady());
    GameObject* offer = s.Find("HUD/KeepHeightOffer");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->activeSelf());

    s.Drop(ProgressionScene::kTowerBase + Vec3(0, ProgressionScene::kTowerHeight + 6, 0));
    // Waits for any change from 4 rather than for 6, so a wrong grant fails in the comparison
    // below with its actual value instead of as a timeout.
    ASSERT_TRUE(s.StepUntil([&] { return s.gm->Wins != 4; }, 120)) << "the zone never fired";

    EXPECT_EQ(s.gm->Wins, 6);
    EXPECT_TRUE(s.SaveFileExists());
    EXPECT_FALSE(s.Events("save_complete").empty());
    auto collected = s.Events("wins_bonus_collected");
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(ProgressionScene::Param(collected[0], "Wins_count"), "2");
    EXPECT_EQ(ProgressionScene::Param(collected[0], "skyscraper_name"), "Sky Tower");
    Vec3 at = s.player->transform().position();
    EXPECT_NEAR(at.x, ProgressionScene::kStart.x, 0.01f);
    EXPECT_NEAR(at.z, ProgressionScene::kStart.z, 0.01f);
    EXPECT_LT(at.y, 1.0f);
    EXPECT_FALSE(s.input->controlsEnabled);
    EXPECT_TRUE(offer->activeSelf());
    // The text is the height divided by 100, so 2350 reads as 23.5m.
    EXPECT_EQ(zone->confirmationText->text, "<color=#00FF00>23.5m");
    // The flag is up as soon as the offer opens, before either button has been pressed and so
    // before an advertisement is asked for.
    EXPECT_TRUE(zone->adInProgress);
    EXPECT_EQ(s.w->FindObjectOfType<BonusAnimationUI>() != nullptr, true) << "the flying win animation";
    EXPECT_EQ(s.audio->lastCommonSound, "WinBonus");

    Button* answer = c.answer == Answer::No ? zone->noButton.Get() : zone->yesButton.Get();
    ASSERT_TRUE(answer->Click());
    // Gives the click, and for Yes the advertisement's result, time to arrive before the state is
    // checked.
    s.w.Step(10);

    EXPECT_FALSE(offer->activeSelf());
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight, c.heightAfter);
    EXPECT_TRUE(s.input->controlsEnabled);
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_FALSE(zone->adInProgress);
    EXPECT_EQ(s.gm->Wins, 6) << "the answer changes no wins";
    auto outcomes = s.Events("video_ads_success");
    // A null adResult is the No case: neither a started nor a result event may appear.
    if (c.adResult) {
        ASSERT_EQ(s.Events("video_ads_started").size(), 1u);
        EXPECT_EQ(ProgressionScene::Param(s.Events("video_ads_started")[0], "placement"), "ad_rev_wins");
        ASSERT_EQ(outcomes.size(), 1u) << "a repeated failure report changes nothing more";
        EXPECT_EQ(ProgressionScene::Param(outcomes[0], "result"), c.adResult);
    } else {
        EXPECT_TRUE(s.Events("video_ads_started").empty());
        EXPECT_TRUE(outcomes.empty());
    }
    // The growth goes on from the value left, and the zone can be used again.
    s.Drop(ProgressionScene::kTowerBase + Vec3(0, ProgressionScene::kTowerHeight + 6, 0));
    ASSERT_TRUE(s.StepUntil([&] { return s.gm->Wins == 8; }, 120)) << "the zone works a second time";
}

// The last argument names each instance after its name field. GoogleTest needs these names to be
// unique and made of letters, digits and underscores, so a new case must follow that.
INSTANTIATE_TEST_SUITE_P(Answers, WinZoneRoad,
                         ::testing::Values(RoadCase{"YesWatched", Answer::YesWatched, 2350, "watched"},
                                           RoadCase{"YesFailed", Answer::YesFailed, 100, "failed"},
                                           RoadCase{"YesFailedTwice", Answer::YesFailedTwice, 100, "failed"},
                                           RoadCase{"No", Answer::No, 100, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test
