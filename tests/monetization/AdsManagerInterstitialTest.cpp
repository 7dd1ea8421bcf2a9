/*
 * Checks how an interstitial request ends: shown, failed on display, shown after waiting for a
 * load, given up, or refused. Unlike a rewarded request, one that finds nothing loaded waits in
 * steps of 30 seconds of game time, up to a maximum number of waits, and its failures do not open
 * the overlay. Scripts and latency are set before Build, since the first load happens during
 * start-up.
 */
#include "AdsTestScene.h"

using namespace sky;
using namespace sky::test;

namespace {
class AdsManagerInterstitialTest : public AdsTestScene {
protected:
    // Changes the default script, so loads without a queued script find no fill until a test
    // assigns another default.
    void WithoutInterstitials() {
        AdScript never;
        never.fill = false;
        sdk.defaultScript(AdFormat::Interstitial) = never;
    }
};
}  // namespace

TEST_F(AdsManagerInterstitialTest, AWatchedInterstitialCompletesWhenItCloses) {
    ScriptInterstitial(Script(AdOutcome::Complete, 1.0));
    BuildInitialized();
    // Moves the clock on, so that the time stored by the request clearly differs from one taken at
    // start-up.
    w.Advance(7);
    RequestInterstitial();
    EXPECT_FLOAT_EQ(pacing->lastInterstitialTime, static_cast<float>(w->time.time)) << "the cooldown restarts";
    EXPECT_TRUE(Suspended());
    EXPECT_EQ(completes, 0);
    w.Advance(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(Restored());
}

TEST_F(AdsManagerInterstitialTest, ADisplayFailureFailsOnceAndRestoresTheGame) {
    ScriptInterstitial(Script(AdOutcome::FailTwice));
    BuildInitialized();
    RequestInterstitial();
    // The display failure is followed by a hidden notification, and the request must count the two
    // as one failure.
    w.Step(3);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(Restored());
}

TEST_F(AdsManagerInterstitialTest, ARequestWaitsInGameTimeForALoadThenShows) {
    WithoutInterstitials();
    Build();
    w.Step(3);
    ASSERT_FALSE(sdk.IsInterstitialReady(ads->interstitialAdUnitId));
    RequestInterstitial();
    EXPECT_TRUE(ads->IsShowingAd()) << "showing covers the waits";
    EXPECT_EQ(ads->currentInterstitialRetries, 1);
    sdk.defaultScript(AdFormat::Interstitial) = AdScript{};  // the network has fill again
    w.Advance(3);  // the retry 2 s after the failed load fills
    EXPECT_TRUE(sdk.IsInterstitialReady(ads->interstitialAdUnitId));
    // The advertisement is loaded by now, but a request looks again only when its current wait
    // ends, and that wait stands still at time scale 0.
    w->time.timeScale = 0;
    w.Advance(100);  // a paused game does not wait
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial"), 0);
    w->time.timeScale = 1;
    // Three seconds of the wait passed before the pause: 3 + 26.9 = 29.9 is still too early, and
    // the last 0.1 completes the 30.
    w.Advance(26.9);
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial"), 0);
    w.Advance(0.1);
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial"), 1);
    EXPECT_FALSE(ads->IsShowingAd());
    EXPECT_EQ(ads->currentInterstitialRetries, 0);
    w.Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
}

TEST_F(AdsManagerInterstitialTest, ARequestGivesUpAfterItsLastWait) {
    WithoutInterstitials();
    Build();
    ads->maxInterstitialRetries = 3;
    w.Step(3);
    RequestInterstitial();
    // Three waits of 30 seconds make 90, so at 89.9 the request is in its last wait and has not
    // failed yet.
    w.Advance(89.9);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(ads->currentInterstitialRetries, 3);
    EXPECT_TRUE(ads->IsShowingAd());
    w.Advance(0.1);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(ads->currentInterstitialRetries, 0);
    EXPECT_FALSE(ads->IsShowingAd());
    EXPECT_FALSE(overlay->activeSelf()) << "interstitials fail without the overlay";
    EXPECT_TRUE(Restored());
}

TEST_F(AdsManagerInterstitialTest, BeforeInitialisationARequestFailsAtOnceWithoutTheOverlay) {
    // Far longer than the test runs, so the request meets an SDK that has not been initialised.
    sdk.initializeLatency = 100;
    Build();
    w.Step(2);
    const float before = pacing->lastInterstitialTime;
    RequestInterstitial();
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(pacing->lastInterstitialTime, before) << "a refused request does not restart the cooldown";
}

TEST_F(AdsManagerInterstitialTest, TheServiceGoneDuringTheWaitsFailsTheRequest) {
    WithoutInterstitials();
    Build();
    w.Step(3);
    RequestInterstitial();
    // The routine runs on the requester and outlives the service. 31 seconds go past the end of
    // its first wait, by which time it must have reported the failure.
    w->Destroy(&ads->gameObject());
    w.Advance(31);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 0);
}
