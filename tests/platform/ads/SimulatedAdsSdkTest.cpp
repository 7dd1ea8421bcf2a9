/*
 * Tests the simulated ads SDK that the app uses by default, with its countdown, close button and
 * reward, and the modes that make it fill, stay empty or fail. The fixture installs it in a world
 * with frames of 0.1 s, initialises it with the default account and loads one rewarded ad and one
 * interstitial. Tests then show an ad, let real time pass and press close, checking the display
 * state and the logged notifications. The mode tests set up the scripted SDK with the same
 * function and compare the two.
 */
#include "platform/ads/SimulatedAdsSdk.h"

#include <gtest/gtest.h>

#include "AdsEventLog.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ads/AdsSystem.h"
#include "support/TestWorld.h"

using namespace sky;
using Lines = std::vector<std::string>;

namespace {
class SimulatedAdsSdkTest : public ::testing::Test {
protected:
    test::TestWorld w{0.1};
    // Installed before the log is built, since a log attached to the SDK that was there before
    // would hear nothing from this one.
    SimulatedAdsSdk& sdk = w->GetSystem<AdsSystem>()->InstallSdk<SimulatedAdsSdk>();
    test::AdsEventLog log{sdk};
    const AdsConfig config;

    void InitializeAndLoad() {
        sdk.SetSdkKey(config.sdkKey);
        ASSERT_TRUE(sdk.Initialize().ok);
        // Initialisation takes time here, and the units are loaded only after it has finished.
        w.Advance(SimulatedAdsSdk::kInitializeLatency);
        ASSERT_TRUE(sdk.IsInitialized());
        sdk.LoadRewarded(config.rewardedUnitId);
        sdk.LoadInterstitial(config.interstitialUnitId);
        // Four frames are 0.4 s and too early; the fifth reaches 0.5 s and both ads are ready.
        w.Step(4);
        EXPECT_FALSE(sdk.IsRewardedReady(config.rewardedUnitId)) << "fills after a short latency";
        w.Step(1);
        ASSERT_TRUE(sdk.IsRewardedReady(config.rewardedUnitId));
        ASSERT_TRUE(sdk.IsInterstitialReady(config.interstitialUnitId));
        log.lines.clear();
    }
};
}  // namespace

TEST_F(SimulatedAdsSdkTest, ARewardedAdCountsDownThenRewardsAndWaitsForTheCloseButton) {
    InitializeAndLoad();
    ASSERT_TRUE(sdk.ShowRewarded(config.rewardedUnitId).ok);
    // One second of the countdown has passed. The 4 seconds left are compared with a tolerance
    // because ten steps of 0.1 do not add up exactly.
    w.Step(10);
    AdsDisplayState s = sdk.displayState();
    EXPECT_TRUE(s.showing);
    EXPECT_EQ(s.format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(s.duration, SimulatedAdsSdk::kCountdownSeconds);
    EXPECT_NEAR(s.secondsLeft, 4.0, 1e-9);
    EXPECT_FALSE(s.canClose);
    EXPECT_FALSE(sdk.PressClose()) << "the close button is not enabled during the countdown";
    w->time.timeScale = 0;  // real time: a paused game does not stop the countdown
    // Forty more frames bring the total to 5 s, the end of the countdown, even though the game's
    // time stands still.
    w.Step(40);
    s = sdk.displayState();
    EXPECT_TRUE(s.canClose);
    EXPECT_TRUE(s.rewardGranted);
    EXPECT_EQ(log.lines, (Lines{"rewarded.displayed", "rewarded.revenue", "rewarded.reward"}));
    // Five more seconds without a press: the end of the countdown enables the close button but
    // does not close the ad.
    w.Step(50);
    EXPECT_TRUE(sdk.displayState().showing) << "stays until closed";
    EXPECT_TRUE(sdk.PressClose());
    w.Step();
    EXPECT_FALSE(sdk.displayState().showing);
    EXPECT_EQ(log.lines.back(), "rewarded.hidden");
}

TEST_F(SimulatedAdsSdkTest, AnInterstitialClosesWithoutAReward) {
    InitializeAndLoad();
    sdk.ShowInterstitial(config.interstitialUnitId);
    // At the end of the countdown an interstitial can be closed like a rewarded ad, but no reward
    // has been granted.
    w.Advance(SimulatedAdsSdk::kCountdownSeconds);
    EXPECT_TRUE(sdk.displayState().canClose);
    EXPECT_FALSE(sdk.displayState().rewardGranted);
    sdk.PressClose();
    w.Step();
    EXPECT_EQ(log.lines, (Lines{"interstitial.displayed", "interstitial.revenue", "interstitial.hidden"}));
}

TEST_F(SimulatedAdsSdkTest, AMalformedKeyIsRefusedWithoutQuotingIt) {
    sdk.SetSdkKey("not-a-real-key");
    AdsCallResult r = sdk.Initialize();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.find("not-a-real-key"), std::string::npos);
    // A second of frames shows that the refused key does not lead to a late initialisation either.
    w.Step(10);
    EXPECT_FALSE(sdk.IsInitialized());
}

TEST_F(SimulatedAdsSdkTest, ARewardedAdClosedEarlyEndsWithoutTheReward) {
    InitializeAndLoad();
    ASSERT_TRUE(sdk.ShowRewarded(config.rewardedUnitId).ok);
    // Half a second before the close button appears; the next advance reaches that moment exactly.
    w.Advance(SimulatedAdsSdk::kRewardedCloseAfterSeconds - 0.5);
    EXPECT_FALSE(sdk.displayState().canClose);
    EXPECT_FALSE(sdk.PressClose());
    w.Advance(0.5);
    AdsDisplayState s = sdk.displayState();
    EXPECT_TRUE(s.canClose) << "the close button comes before the countdown ends";
    EXPECT_GT(s.secondsLeft, 0);
    EXPECT_FALSE(s.rewardGranted);
    EXPECT_TRUE(sdk.PressClose());
    // The display state changes inside PressClose, with no frame in between, while the hidden
    // notification still waits for one.
    EXPECT_FALSE(sdk.displayState().showing);
    // A full countdown more, so a reward that had merely been delayed would appear in the log.
    w.Advance(SimulatedAdsSdk::kCountdownSeconds);
    EXPECT_EQ(log.lines, (Lines{"rewarded.displayed", "rewarded.revenue", "rewarded.hidden"}))
        << "no reward, then or later";
}

// Each mode of the app's --ads switch, played through one load and one show.
TEST(SimulatedAdsModes, EachModeEndsTheRequestItsOwnWay) {
    struct Case {
        const char* word;
        SimulatedAdsMode mode;
        bool ready;
        Lines afterShow;
    };
    // Only one frame runs after the show, so a filled ad has been displayed and paid but not yet
    // closed. An ad that did not fill fails at the show because it is not ready, while in fail
    // mode the load succeeds and the show itself fails.
    const Case cases[] = {
        {"fill", SimulatedAdsMode::Fill, true, {"rewarded.displayed", "rewarded.revenue"}},
        {"nofill", SimulatedAdsMode::NoFill, false, {"rewarded.display_failed"}},
        {"fail", SimulatedAdsMode::Fail, true, {"rewarded.display_failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SimulatedAdsMode parsed = SimulatedAdsMode::Fill;
        ASSERT_TRUE(ParseSimulatedAdsMode(c.word, parsed));
        EXPECT_EQ(parsed, c.mode);
        EXPECT_STREQ(SimulatedAdsModeName(c.mode), c.word);
        // A new world for each mode, so no script, loaded ad or log line carries over from the one
        // before.
        test::TestWorld w{0.1};
        ScriptedAdsSdk& sdk = w.ads();
        // Done before Initialize, because the mode setup also sets the initialisation latency.
        ConfigureSimulatedAds(sdk, c.mode);  // as the scenarios set up the scripted SDK
        test::AdsEventLog log{sdk};
        const AdsConfig config;
        sdk.SetSdkKey(config.sdkKey);
        ASSERT_TRUE(sdk.Initialize().ok);
        w.Advance(SimulatedAdsSdk::kInitializeLatency);
        sdk.LoadRewarded(config.rewardedUnitId);
        // One frame beyond the load latency, so the result, a fill or a failure, has been
        // delivered.
        w.Advance(SimulatedAdsSdk::kLoadLatency + 0.1);
        EXPECT_EQ(sdk.IsRewardedReady(config.rewardedUnitId), c.ready);
        if (!c.ready) {
            EXPECT_EQ(log.lines.back(), "rewarded.load_failed");
            EXPECT_EQ(log.lastError.message, "No fill");
        }
        log.lines.clear();
        sdk.ShowRewarded(config.rewardedUnitId);
        w.Step();
        EXPECT_EQ(log.lines, c.afterShow);
    }
    // Starts with a value other than the default Fill, so a parser that reset its output for an
    // unknown word would be noticed.
    SimulatedAdsMode untouched = SimulatedAdsMode::Fail;
    EXPECT_FALSE(ParseSimulatedAdsMode("full", untouched));
    EXPECT_EQ(untouched, SimulatedAdsMode::Fail);
}

TEST(SimulatedAdsModes, TheAppsSdkIsTheScriptedOneConfiguredTheSameWay) {
    // Neither SDK is initialised or stepped; the test compares only the settings they hold after
    // construction and setup.
    SimulatedAdsSdk app(SimulatedAdsMode::NoFill);
    ScriptedAdsSdk scripted;
    ConfigureSimulatedAds(scripted, SimulatedAdsMode::NoFill);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(AdFormatName(f));
        const AdScript& a = app.defaultScript(f);
        const AdScript& b = scripted.defaultScript(f);
        // Checked against a fixed value as well, since two SDKs that both ignored the mode would
        // still agree with each other.
        EXPECT_FALSE(a.fill);
        EXPECT_EQ(a.fill, b.fill);
        EXPECT_EQ(a.outcome, b.outcome);
        EXPECT_EQ(a.showSeconds, b.showSeconds);
        EXPECT_EQ(a.closableAfter, b.closableAfter);
        EXPECT_EQ(a.loadLatency, b.loadLatency);
    }
    EXPECT_EQ(app.initializeLatency, scripted.initializeLatency);
}
