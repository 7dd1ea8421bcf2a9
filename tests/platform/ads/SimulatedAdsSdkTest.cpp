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
    SimulatedAdsSdk& sdk = w->GetSystem<AdsSystem>()->InstallSdk<SimulatedAdsSdk>();
    test::AdsEventLog log{sdk};
    const AdsConfig config;

    void InitializeAndLoad() {
        sdk.SetSdkKey(config.sdkKey);
        ASSERT_TRUE(sdk.Initialize().ok);
        w.Advance(SimulatedAdsSdk::kInitializeLatency);
        ASSERT_TRUE(sdk.IsInitialized());
        sdk.LoadRewarded(config.rewardedUnitId);
        sdk.LoadInterstitial(config.interstitialUnitId);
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
    w.Step(10);
    AdsDisplayState s = sdk.displayState();
    EXPECT_TRUE(s.showing);
    EXPECT_EQ(s.format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(s.duration, SimulatedAdsSdk::kCountdownSeconds);
    EXPECT_NEAR(s.secondsLeft, 4.0, 1e-9);
    EXPECT_FALSE(s.canClose);
    EXPECT_FALSE(sdk.PressClose()) << "the close button is not enabled during the countdown";
    w->time.timeScale = 0;  // real time: a paused game does not stop the countdown
    w.Step(40);
    s = sdk.displayState();
    EXPECT_TRUE(s.canClose);
    EXPECT_TRUE(s.rewardGranted);
    EXPECT_EQ(log.lines, (Lines{"rewarded.displayed", "rewarded.revenue", "rewarded.reward"}));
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
    w.Step(10);
    EXPECT_FALSE(sdk.IsInitialized());
}
