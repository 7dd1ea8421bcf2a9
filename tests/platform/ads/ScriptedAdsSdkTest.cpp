/*
 * Pins down the scripted ads SDK that other tests rely on: the order of notifications for each
 * scripted outcome, latencies, refused requests and banners. A test queues a script, loads an ad
 * that uses it, shows the ad and steps the world, because results arrive with a frame and not
 * inside the call. The fixture holds the world, its SDK and a log of notifications, and its
 * helpers leave the log's lines empty so that a test compares only what it caused.
 */
#include "platform/ads/ScriptedAdsSdk.h"

#include <gtest/gtest.h>

#include "AdsEventLog.h"
#include "platform/ads/AdsSystem.h"
#include "support/TestWorld.h"

using namespace sky;
using Lines = std::vector<std::string>;

namespace {
constexpr const char* kUnit = "0123456789abcdef";

class ScriptedAdsSdkTest : public ::testing::Test {
protected:
    // The declaration order matters: sdk is taken from w and log subscribes to sdk, and members
    // are initialised from top to bottom. With frames of 0.1 s, the step counts below are tenths
    // of a second.
    test::TestWorld w{0.1};
    ScriptedAdsSdk& sdk = w.ads();
    test::AdsEventLog log{sdk};

    // A failed ASSERT in this helper ends only the helper, so the calling test would still run on.
    void Initialize() {
        sdk.SetSdkKey("key");
        ASSERT_TRUE(sdk.Initialize().ok);
        w.Step();
        log.lines.clear();
    }
    void LoadRewarded(AdScript script) {
        // The script is queued before the load, which is the request that uses it up. Only lines
        // are cleared afterwards, so tests that read infos clear them on their own.
        sdk.Enqueue(AdFormat::Rewarded, std::move(script));
        sdk.LoadRewarded(kUnit);
        w.Step();
        ASSERT_TRUE(sdk.IsRewardedReady(kUnit));
        log.lines.clear();
    }
};
}  // namespace

TEST_F(ScriptedAdsSdkTest, EachOutcomeEndsAShownRewardedAdInItsOwnOrder) {
    struct Case {
        AdOutcome outcome;
        Lines lines;
        bool callOk;
    };
    // A call can be accepted and still fail later by notification, as with DisplayFailure.
    // ShowCallError is the opposite: the call itself returns not ok and nothing follows.
    const Case cases[] = {
        {AdOutcome::Complete, {"rewarded.displayed", "rewarded.revenue", "rewarded.reward", "rewarded.hidden"}, true},
        {AdOutcome::CloseWithoutReward, {"rewarded.displayed", "rewarded.revenue", "rewarded.hidden"}, true},
        {AdOutcome::DisplayFailure, {"rewarded.display_failed"}, true},
        {AdOutcome::FailTwice, {"rewarded.display_failed", "rewarded.hidden"}, true},
        {AdOutcome::CloseThenReward, {"rewarded.displayed", "rewarded.revenue", "rewarded.hidden", "rewarded.reward"}, true},
        {AdOutcome::ShowCallError, {}, false},
    };
    Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(AdOutcomeName(c.outcome));
        AdScript s;
        s.outcome = c.outcome;
        LoadRewarded(s);
        AdsCallResult r = sdk.ShowRewarded(kUnit, "spin");
        EXPECT_EQ(r.ok, c.callOk);
        EXPECT_TRUE(log.lines.empty()) << "nothing is delivered inside the show call";
        w.Step();
        EXPECT_EQ(log.lines, c.lines);
        for (const AdInfo& i : log.infos) {
            // Every notification of a show carries the id its call returned, which lets a caller
            // match late results to the right request.
            EXPECT_EQ(i.showId, r.showId);
            EXPECT_EQ(i.placement, "spin");
        }
        EXPECT_FALSE(sdk.IsRewardedReady(kUnit)) << "a shown advertisement is used up";
        EXPECT_FALSE(sdk.displayState().showing);
        log.lines.clear();
        // Entries left over from this case carry its show id and would fail the comparison in the
        // next one.
        log.infos.clear();
    }
}

TEST_F(ScriptedAdsSdkTest, LoadLatencyRunsInRealTimeAndNoFillReportsItsError) {
    Initialize();
    AdScript slow;
    // One second is ten frames: after nine the ad is not ready, and the tenth makes it ready.
    slow.loadLatency = 1.0;
    sdk.Enqueue(AdFormat::Interstitial, slow);
    w->time.timeScale = 0;  // the network is not slowed by the game's time scale
    sdk.LoadInterstitial(kUnit);
    sdk.LoadInterstitial(kUnit);  // a second request while one is pending is dropped
    w.Step(9);
    EXPECT_FALSE(sdk.IsInterstitialReady(kUnit));
    w.Step(1);
    EXPECT_TRUE(sdk.IsInterstitialReady(kUnit));
    // A single line for two requests shows that the second was dropped and not queued.
    EXPECT_EQ(log.lines, (Lines{"interstitial.loaded"}));

    AdScript empty;
    empty.fill = false;
    empty.loadError = {204, "No fill"};
    sdk.Enqueue(AdFormat::Rewarded, empty);
    sdk.LoadRewarded(kUnit);
    w.Step();
    EXPECT_EQ(log.lines.back(), "rewarded.load_failed");
    EXPECT_EQ(log.lastError.code, 204);
    EXPECT_EQ(log.lastError.message, "No fill");
    EXPECT_FALSE(sdk.IsRewardedReady(kUnit));
}

TEST_F(ScriptedAdsSdkTest, ShowingWhileAnotherShowsFailsOnlyTheNewShow) {
    Initialize();
    AdScript longAd;
    // Keeps the rewarded ad on the screen long enough for the interstitial to load and be refused
    // meanwhile.
    longAd.showSeconds = 1.0;
    LoadRewarded(longAd);
    AdsCallResult first = sdk.ShowRewarded(kUnit);
    sdk.LoadInterstitial(kUnit);
    w.Step();
    // Removes the first ad's display lines and the interstitial's load, so index 0 below is the
    // refused show.
    log.lines.clear();
    log.infos.clear();
    AdsCallResult second = sdk.ShowInterstitial(kUnit);
    ASSERT_TRUE(second.ok);
    EXPECT_NE(second.showId, first.showId);
    w.Step();
    ASSERT_EQ(log.lines, (Lines{"interstitial.display_failed"}));
    EXPECT_EQ(log.infos[0].showId, second.showId);
    // Being refused because of another ad does not use the ad up, whereas a scripted display
    // failure does.
    EXPECT_TRUE(sdk.IsInterstitialReady(kUnit)) << "the refused advertisement stays loaded";
    EXPECT_TRUE(sdk.displayState().showing);
    w.Advance(1.0);
    EXPECT_EQ(log.lines.back(), "rewarded.hidden");
    EXPECT_EQ(log.infos.back().showId, first.showId);
}

TEST_F(ScriptedAdsSdkTest, BadRequestsComeBackAsNotificationsNotCrashes) {
    // Before initialisation, and with an empty unit id.
    sdk.LoadRewarded(kUnit);
    EXPECT_FALSE(sdk.ShowRewarded(kUnit).ok);
    // This helper clears the log, so whatever the early requests reported is not part of the
    // comparison below.
    Initialize();
    sdk.LoadInterstitial("");
    AdsCallResult notReady = sdk.ShowInterstitial(kUnit);
    // Showing an ad that was never loaded is an accepted call; the refusal comes as a display
    // failure in the next frame.
    EXPECT_TRUE(notReady.ok);
    w.Step();
    EXPECT_EQ(log.lines, (Lines{"interstitial.load_failed", "interstitial.display_failed"}));
    EXPECT_EQ(log.lastError.message, "Advertisement is not ready");
}

TEST_F(ScriptedAdsSdkTest, InitialisationNeedsAKeyAndReportsOnceBetweenFrames) {
    EXPECT_FALSE(sdk.Initialize().ok) << "no key set";
    sdk.SetSdkKey("key");
    // Two frames make 0.2 s, short of the latency, and four make 0.4 s, past it.
    sdk.initializeLatency = 0.3;
    ASSERT_TRUE(sdk.Initialize().ok);
    // A repeated call while the first is pending also succeeds, but the single line at the end
    // shows that it starts nothing new.
    EXPECT_TRUE(sdk.Initialize().ok);
    w.Step(2);
    EXPECT_FALSE(sdk.IsInitialized());
    w.Step(2);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(log.lines, (Lines{"initialized"}));

    // This SDK belongs to no world and is never stepped, so only the direct answer of Initialize
    // is checked.
    ScriptedAdsSdk strict;
    strict.requireWellFormedKey = true;
    strict.SetSdkKey("short");
    AdsCallResult r = strict.Initialize();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.find("short"), std::string::npos) << "the key is never quoted";
}

TEST_F(ScriptedAdsSdkTest, BannersLoadShowHideAndPayPerAppearance) {
    Initialize();
    sdk.CreateBanner(kUnit, BannerPosition::BottomCenter);
    // Hidden before the first frame, so the banner finishes loading while it is not visible and
    // earns no revenue yet.
    sdk.HideBanner(kUnit);
    sdk.SetBannerBackgroundColor(kUnit, Color::Black());
    w.Step();
    EXPECT_EQ(log.lines, (Lines{"banner.loaded"})) << "hidden: no impression yet";
    sdk.ShowBanner(kUnit);
    sdk.ShowBanner(kUnit);  // already visible: no second impression
    w.Step();
    EXPECT_EQ(log.lines, (Lines{"banner.loaded", "banner.revenue"}));
    ASSERT_EQ(sdk.bannerViews().size(), 1u);
    // A copy, so the later calls do not change it; the checks after them read bannerViews again.
    BannerView v = sdk.bannerViews()[0];
    EXPECT_TRUE(v.visible && v.loaded);
    EXPECT_EQ(v.position, BannerPosition::BottomCenter);
    EXPECT_EQ(v.background, Color::Black());
    sdk.SetBannerPosition(kUnit, BannerPosition::TopCenter);
    sdk.HideBanner(kUnit);
    EXPECT_FALSE(sdk.bannerViews()[0].visible);
    EXPECT_EQ(sdk.bannerViews()[0].position, BannerPosition::TopCenter);
    sdk.DestroyBanner(kUnit);
    EXPECT_TRUE(sdk.bannerViews().empty());
}
