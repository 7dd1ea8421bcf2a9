/*
 * Drives the ads service over a scripted SDK and checks load retries, impression reports, the
 * suspension of sound and controls, the banner and a failed start-up. A test that needs a certain
 * outcome queues a script before the scene is built, because the start-up load takes the first
 * one. It then steps frames by hand and reads the service's fields, the SDK's call record and the
 * log. The tests of the delay table and of the placement name call static functions and need no
 * scene.
 */
#include "AdsTestScene.h"

#include <cmath>

#include "platform/ads/AdsSystem.h"

using namespace sky;
using namespace sky::test;

namespace {
class AdsManagerServiceTest : public AdsTestScene {};

// A load that brings no advertisement. The error text matters as well as the missing fill: the
// retry test looks for it in the log.
AdScript NoFill() {
    AdScript s;
    s.fill = false;
    s.loadError = {204, "No fill"};
    return s;
}
}  // namespace

// The delay is two to the power of the attempt number, capped at 64 s: attempt 3 gives 8, attempt
// 6 gives 64, and attempt 20 still gives 64.
TEST(AdsManagerLoadRetry, DelaysDoubleFromTwoSecondsUpToSixtyFour) {
    const std::pair<int, double> table[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {20, 64}};
    for (auto [attempts, delay] : table) EXPECT_DOUBLE_EQ(AdsManager::LoadRetryDelay(attempts), delay) << attempts;
}

// Every failed load is retried after its delay in game time (here at half speed), and
// the count starts over after one success.
TEST_F(AdsManagerServiceTest, FailedLoadsRetryWithTheBackOffInGameTime) {
    // One entry per scripted failure. The last three are equal, so the cap is seen to hold over
    // repeated failures.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < std::size(expected); ++i) ScriptRewarded(NoFill());
    ScriptRewarded(AdScript{});  // the ninth load fills
    ScriptRewarded(NoFill());
    Build();
    w.Step(3);  // the first load has failed
    w->time.timeScale = 0.5;
    // At half speed a 0.1 s frame advances game time by 0.05 s, so the first delay of 2 s takes 40
    // frames.
    const int framesPerGameSecond = 20;  // 0.1 s frames at half speed
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(ads->rewardedRetryAttempt, static_cast<int>(i + 1));
        const int loads = sdk.CountCalls("LoadRewarded");
        const int frames = static_cast<int>(expected[i]) * framesPerGameSecond;
        // Stopping one frame short pins the retry to an exact frame: for 2 s, 39 frames must add
        // no load and the 40th must add one.
        w.Step(frames - 1);
        EXPECT_EQ(sdk.CountCalls("LoadRewarded"), loads) << "not before " << expected[i] << " s of game time";
        w.Step(1);
        EXPECT_EQ(sdk.CountCalls("LoadRewarded"), loads + 1);
        w.Step(1);  // its outcome arrives
    }
    EXPECT_EQ(ads->rewardedRetryAttempt, 0) << "a success resets the count";
    EXPECT_TRUE(sdk.IsRewardedReady(ads->rewardedAdUnitId));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "No fill"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "64 с"));

    RequestRewarded();
    w.Step(2);  // watched; the next load fails
    ASSERT_EQ(ads->rewardedRetryAttempt, 1);
    const int loads = sdk.CountCalls("LoadRewarded");
    // The time scale is still one half, so 2 s is 40 frames again.
    w.Step(2 * framesPerGameSecond);
    EXPECT_EQ(sdk.CountCalls("LoadRewarded"), loads + 1) << "back to 2 s after the success";
}

// Only interstitial loads are scripted to fail, so a rewarded count of 0 shows that the two counts
// are separate. The failures wait 2 s and then 4 s; the third load finds no script queued and
// fills, which clears the count.
TEST_F(AdsManagerServiceTest, InterstitialLoadsBackOffOnTheirOwnCount) {
    ScriptInterstitial(NoFill());
    ScriptInterstitial(NoFill());
    Build();
    w.Step(3);
    EXPECT_EQ(ads->interstitialRetryAttempt, 1);
    EXPECT_EQ(ads->rewardedRetryAttempt, 0);
    w.Advance(2.0);
    w.Step();
    EXPECT_EQ(ads->interstitialRetryAttempt, 2);
    w.Advance(4.0);
    w.Step();
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    EXPECT_TRUE(sdk.IsInterstitialReady(ads->interstitialAdUnitId));
}

// The script is queued before the build, so its revenue belongs to the advertisement that the
// start-up load brings in. It names no placement, so the report carries the format word.
TEST_F(AdsManagerServiceTest, EveryPaidImpressionIsReportedToAnalytics) {
    AdScript rewarded;
    rewarded.revenue = 0.025;
    rewarded.networkName = "NetworkA";
    ScriptRewarded(rewarded);
    BuildInitialized();
    RequestRewarded();
    w.Step();
    ASSERT_EQ(ads->impressionReports, 1);
    const AdImpressionReport& r = ads->lastImpression;
    EXPECT_EQ(r.adPlatform, "ads_mediation");
    EXPECT_EQ(r.adSource, "NetworkA");
    EXPECT_EQ(r.adUnitName, ads->rewardedAdUnitId);
    EXPECT_EQ(r.adFormat, "rewarded");
    EXPECT_DOUBLE_EQ(r.value, 0.025);

    RequestInterstitial();
    w.Step();
    EXPECT_EQ(ads->impressionReports, 2);
    EXPECT_EQ(ads->lastImpression.adFormat, "interstitial");
    EXPECT_EQ(ads->lastImpression.adUnitName, ads->interstitialAdUnitId);

    ads->ShowStickyBanner();
    w.Step();
    EXPECT_EQ(ads->impressionReports, 3);
    EXPECT_EQ(ads->lastImpression.adFormat, "banner");
}

// An empty placement makes the report fall back to the format word passed in.
TEST(AdsManagerImpression, ThePlacementNameWinsOverTheFormatWord) {
    AdInfo info;
    info.adUnitId = "u";
    info.networkName = "n";
    info.revenue = 0.5;
    info.placement = "ad_rev_spin";
    EXPECT_EQ(AdsManager::MakeImpressionReport(info, "rewarded").adFormat, "ad_rev_spin");
    info.placement.clear();
    EXPECT_EQ(AdsManager::MakeImpressionReport(info, "rewarded").adFormat, "rewarded");
}

// The completion count proves that the advertisement ran, so zero reports comes from the absent
// manager and not from a show that never happened.
TEST_F(AdsManagerServiceTest, WithoutAnalyticsImpressionsAreNotReported) {
    BuildInitialized({.withAnalytics = false});
    RequestRewarded();
    w.Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ads->impressionReports, 0);
}

// Suspension is a flag and not a depth count: one restore undoes two suspends, and a further
// restore does nothing.
TEST_F(AdsManagerServiceTest, SuspendingTwiceAndRestoringOnceLeavesTheGameOn) {
    BuildInitialized();
    ads->DisableGameControls();
    ads->DisableGameControls();
    EXPECT_TRUE(Suspended());
    ads->EnableGameControls();
    EXPECT_TRUE(Restored());
    ads->EnableGameControls();
    EXPECT_TRUE(Restored());
    input->DisablePlayerControls();  // an offer panel's own switch
    ads->EnableGameControls();
    EXPECT_FALSE(input->controlsEnabled) << "restoring what the service did not suspend changes nothing";
}

// The 2 s show is checked on both sides of its end, at 1.9 s and 2.1 s. The game must be suspended
// as soon as the request is made, before any frame, and closing without the reward counts as a
// failure.
TEST_F(AdsManagerServiceTest, AnAdvertisementSuspendsTheGameUntilItCloses) {
    ScriptRewarded(Script(AdOutcome::CloseWithoutReward, 2.0));
    BuildInitialized();
    RequestRewarded();
    EXPECT_TRUE(Suspended());
    EXPECT_TRUE(ads->areGameControlsSuspended);
    w.Advance(1.9);
    EXPECT_TRUE(Suspended());
    w.Advance(0.2);
    EXPECT_TRUE(Restored());
    EXPECT_EQ(fails, 1);
}

TEST_F(AdsManagerServiceTest, TearingTheServiceDownMidAdvertisementRestoresTheGame) {
    ScriptRewarded(Script(AdOutcome::Complete, 5.0));
    BuildInitialized();
    RequestRewarded();
    ASSERT_TRUE(Suspended());
    // After this the test goes through Instance() and the other managers, not through ads, whose
    // object is being destroyed.
    w->Destroy(&ads->gameObject());
    w.Step();
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_TRUE(Restored());
    w.Advance(6);  // its notifications find no service
    EXPECT_EQ(completes + fails, 0);
}

TEST_F(AdsManagerServiceTest, StartUpCreatesTheBannerHiddenAtTheBottomCentre) {
    Build();
    // Asking before initialisation only logs a warning. The request is not remembered: the banner
    // is still hidden once it has been created.
    ads->ShowStickyBanner();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "AdsManager"));
    w.Step(3);
    ASSERT_EQ(sdk.bannerViews().size(), 1u);
    EXPECT_EQ(sdk.bannerViews()[0].position, BannerPosition::BottomCenter);
    EXPECT_FALSE(sdk.bannerViews()[0].visible);
    ads->ShowStickyBanner();
    EXPECT_TRUE(sdk.bannerViews()[0].visible);
    EXPECT_TRUE(ads->isBannerShown);
    ads->HideStickyBanner();
    EXPECT_FALSE(sdk.bannerViews()[0].visible);
    EXPECT_FALSE(ads->isBannerShown);
}

TEST_F(AdsManagerServiceTest, TheMediationDebuggerOpensOnlyOnceInitialised) {
    Build();
    ads->ShowMediationDebugger();
    EXPECT_FALSE(sdk.mediationDebuggerOpen());
    EXPECT_TRUE(w.log().Contains("отладчик"));
    w.Step(3);
    ads->ShowMediationDebugger();
    EXPECT_TRUE(sdk.mediationDebuggerOpen());
}

TEST_F(AdsManagerServiceTest, AnSdkThatCannotStartLeavesTheGameWithoutAdvertisements) {
    sdk.initializeError = "Account suspended";
    Build();
    w.Step(5);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "[AdsMediation]"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Account suspended"));
    // No frame is stepped before the check, so the failure callback has to run within the request
    // itself.
    RequestRewarded();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(ads->errorMessage, "Ad init error");
}

TEST_F(AdsManagerServiceTest, TheAccountComesFromTheDeploymentAndIsNeverLogged) {
    AdsConfig config;
    config.sdkKey = std::string(86, 'k');
    config.rewardedUnitId = "1111111111111111";
    config.interstitialUnitId = "2222222222222222";
    config.bannerUnitId = "3333333333333333";
    w->GetSystem<AdsSystem>()->SetConfig(config);
    // Failures are queued for all three formats so that the log scan below has error lines to go
    // through.
    for (int i = 0; i < 3; ++i) ScriptRewarded(NoFill());
    ScriptInterstitial(Script(AdOutcome::DisplayFailure));
    AdScript bannerFails = NoFill();
    sdk.Enqueue(AdFormat::Banner, bannerFails);
    Build();
    w.Step(3);
    ASSERT_TRUE(ads->isInitialized);
    EXPECT_EQ(ads->sdkKey, config.sdkKey);
    EXPECT_EQ(ads->rewardedAdUnitId, config.rewardedUnitId);
    EXPECT_EQ(ads->bannerAdUnitId, config.bannerUnitId);
    EXPECT_EQ(sdk.calls().front().name, "SetSdkKey");
    RequestRewarded();
    RequestInterstitial();
    // Ten seconds cover the retries after 2 s and 4 s, so all three scripted rewarded failures are
    // reached.
    w.Advance(10);
    // Keeps the scan meaningful: without an error line in the log, the loop could pass having
    // tested nothing.
    ASSERT_TRUE(w.log().Contains(LogLevel::Error, "[AdsMediation]"));
    for (const LogEntry& e : w.log().entries) {
        for (const std::string& secret : {config.sdkKey, config.rewardedUnitId, config.interstitialUnitId,
                                          config.bannerUnitId}) {
            EXPECT_EQ(e.line.find(secret), std::string::npos) << e.line;
        }
    }
}
