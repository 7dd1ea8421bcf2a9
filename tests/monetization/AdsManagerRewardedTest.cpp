/*
 * Checks that a rewarded request runs exactly one of its two actions, whatever the network reports
 * and in whatever order, and that controls and audio return when the advertisement is gone.
 * Scripts queued on the SDK decide how successive loads behave; a request then shows what was
 * loaded, and stepping the world delivers the notifications. Unlike interstitials, a request with
 * nothing ready fails at once and opens an overlay for about two seconds. Several tests let two
 * requests overlap, because a notification must reach the request it belongs to.
 */
#include "AdsTestScene.h"

using namespace sky;
using namespace sky::test;

namespace {
class AdsManagerRewardedTest : public AdsTestScene {};
}  // namespace

TEST_F(AdsManagerRewardedTest, EachEndingOfAShownAdvertisementRunsOneActionBetweenFrames) {
    struct Case {
        AdOutcome outcome;
        int completes;
        int fails;
    };
    // Each row gives the outcome and then the expected counts of completions and failures, which
    // always add up to one.
    const Case cases[] = {
        {AdOutcome::Complete, 1, 0},
        {AdOutcome::CloseWithoutReward, 0, 1},
        {AdOutcome::DisplayFailure, 0, 1},
        {AdOutcome::FailTwice, 0, 1},        // display failed, then hidden: still one failure
        {AdOutcome::CloseThenReward, 0, 1},  // the late reward finds the request gone
        {AdOutcome::ShowCallError, 0, 1},
    };
    // Successive loads take the scripts in queue order, so this loop and the one below must go
    // through the cases in the same order, with one load for each case.
    for (const Case& c : cases) ScriptRewarded(Script(c.outcome));
    BuildInitialized();
    for (const Case& c : cases) {
        SCOPED_TRACE(AdOutcomeName(c.outcome));
        // The counters belong to the fixture and would otherwise carry over from the previous
        // case.
        completes = fails = 0;
        ASSERT_TRUE(sdk.IsRewardedReady(ads->rewardedAdUnitId));
        RequestRewarded();
        EXPECT_FALSE(ads->IsShowingAd()) << "the request's routine ends with the show call";
        if (c.outcome == AdOutcome::ShowCallError) {
            EXPECT_EQ(fails, 1) << "a refused show call fails at once";
            EXPECT_TRUE(Restored());
            EXPECT_TRUE(w.log().Contains(LogLevel::Error, "[AdsMediation]"));
            sdk.LoadRewarded(ads->rewardedAdUnitId);  // as the next request would
        } else {
            EXPECT_EQ(completes + fails, 0) << "nothing runs inside the call";
            EXPECT_TRUE(Suspended());
        }
        // The second frame also makes the next advertisement ready, which the next round asserts
        // first.
        w.Step(2);  // the outcome, then the reload the manager asked for
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(fails, c.fails);
        EXPECT_TRUE(Restored());
        EXPECT_TRUE(ads->pendingRequests().empty());
        EXPECT_FALSE(overlay->activeSelf());
        // Gives late notifications time to arrive; a request that forgot it was finished would run
        // a second action here.
        w.Advance(3);
        EXPECT_EQ(completes, c.completes) << "and nothing runs later";
        EXPECT_EQ(fails, c.fails);
    }
}

TEST_F(AdsManagerRewardedTest, RewardThenCloseCompletesOnTheRewardAndRestoresOnTheClose) {
    AdScript s = Script(AdOutcome::Complete, 1.0);
    // Splits the ending in two: the reward comes after one second, but the advertisement stays up
    // until PressClose.
    s.waitForClose = true;
    ScriptRewarded(s);
    BuildInitialized();
    RequestRewarded();
    w.Advance(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(Suspended()) << "controls stay off until the advertisement closes";
    ASSERT_EQ(ads->pendingRequests().size(), 1u);
    // The request stays in the list after its reward, marked as processed. The mark keeps the
    // later close from counting as a failure, and the entry is removed once the advertisement has
    // closed.
    EXPECT_TRUE(ads->pendingRequests()[0].adCallbackProcessed);
    ASSERT_TRUE(sdk.PressClose());
    w.Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(Restored());
    EXPECT_TRUE(ads->pendingRequests().empty());
}

TEST_F(AdsManagerRewardedTest, NotReadyFailsOnceShowsTheOverlayAndAsksForALoad) {
    AdScript empty;
    empty.fill = false;
    ScriptRewarded(empty);
    Build();
    w.Step(3);
    ASSERT_FALSE(sdk.IsRewardedReady(ads->rewardedAdUnitId));
    // Start-up has already asked for a load, so the check below compares with this count and not
    // with zero.
    const int loadsBefore = sdk.CountCalls("LoadRewarded");
    RequestRewarded();
    EXPECT_EQ(fails, 1) << "at once, inside the call";
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(ads->errorMessage, "Ad is not ready");
    EXPECT_EQ(overlayText->text, "Ad is not ready");
    EXPECT_EQ(sdk.CountCalls("LoadRewarded"), loadsBefore + 1);
    EXPECT_EQ(sdk.CountCalls("ShowRewarded"), 0);
    EXPECT_TRUE(Restored());
    // At 1.9 s the overlay is still up and at 2.1 s it is gone, which brackets its two seconds.
    w.Advance(1.9);
    EXPECT_TRUE(overlay->activeSelf());
    w.Advance(0.2);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(fails, 1) << "hiding the overlay does not fail the request again";
    EXPECT_EQ(completes, 0);
}

TEST_F(AdsManagerRewardedTest, BeforeInitialisationTheOverlaySaysAdInitErrorAndFailsOnce) {
    // Keeps the SDK uninitialised for the whole test, so the request fails for that reason and not
    // for a missing load.
    sdk.initializeLatency = 100;
    Build();
    w.Step(2);
    ASSERT_FALSE(ads->isInitialized);
    RequestRewarded();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(overlayText->text, "Ad init error");
    EXPECT_TRUE(overlay->activeSelf());
    w.Advance(3);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(fails, 1);
}

TEST_F(AdsManagerRewardedTest, AdsSwitchedOffCompleteAtOnceAndShowNothing) {
    Build({.disableAds = true});
    w.Step(3);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_TRUE(sdk.calls().empty()) << "no SDK is started";
    RequestRewarded();
    EXPECT_EQ(completes, 1) << "at once, inside the call";
    RequestInterstitial();
    // The count is shared, so 2 means that each request completed once.
    EXPECT_EQ(completes, 2);
    // The banner calls must not reach the SDK either, which the empty call list below confirms.
    ads->ShowStickyBanner();
    ads->HideStickyBanner();
    w.Advance(3);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(sdk.calls().empty());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(Restored());
    // Ads switched off is a normal state and must not be logged as a problem.
    EXPECT_FALSE(w.log().Contains(LogLevel::Warning, "AdsManager"));
}

// An earlier advertisement's notifications belong to its own request.
TEST_F(AdsManagerRewardedTest, AFailureActionNeverRunsForANewerRequest) {
    struct Case {
        AdOutcome first;
        int firstCompletes;
        int firstFails;
    };
    // Both endings of the first advertisement are tried: its close without a reward and its reward
    // must each leave the second request's actions alone.
    for (Case c : {Case{AdOutcome::CloseWithoutReward, 0, 1}, Case{AdOutcome::Complete, 1, 0}}) {
        SCOPED_TRACE(AdOutcomeName(c.first));
        TestWorld fresh{0.1};
        // Each case in a world of its own: the fixture's is only for the other tests.
        ScriptedAdsSdk& s = fresh.ads();
        s.Enqueue(AdFormat::Rewarded, Script(c.first, 1.0));
        AdsManager* m = nullptr;
        AudioManager* a = nullptr;
        AdRequester* r = nullptr;
        fresh.Load([&](World& world) {
            a = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            m = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            r = world.CreateObject("Offer")->AddComponent<AdRequester>();
        });
        fresh.Step(3);
        // Separate counters for each request make an action that ran for the wrong one visible.
        int c1 = 0, f1 = 0, c2 = 0, f2 = 0;
        r->StartRoutine(m->ShowRewardedAd([&] { ++c1; }, [&] { ++f1; }));
        // A load finishes while the first advertisement is on screen, and a second request
        // starts; the network refuses to show two at once.
        s.LoadRewarded(m->rewardedAdUnitId);
        fresh.Step();
        ASSERT_TRUE(s.IsRewardedReady(m->rewardedAdUnitId));
        r->StartRoutine(m->ShowRewardedAd([&] { ++c2; }, [&] { ++f2; }));
        fresh.Step();
        // The refusal fails the second request and touches nothing of the first, whose counters
        // are still zero.
        EXPECT_EQ(f2, 1);
        EXPECT_EQ(c1 + f1, 0);
        EXPECT_TRUE(a->isAudioPaused) << "the first advertisement is still on screen";
        fresh.Advance(1.0);
        EXPECT_EQ(c1, c.firstCompletes);
        EXPECT_EQ(f1, c.firstFails);
        EXPECT_EQ(f2, 1) << "the first advertisement's close is not the second request's failure";
        EXPECT_EQ(c2, 0);
        // The refused request did not release the audio; the end of the first advertisement does.
        EXPECT_FALSE(a->isAudioPaused);
        EXPECT_TRUE(m->pendingRequests().empty());
    }
}

TEST_F(AdsManagerRewardedTest, TheOverlayOfAnOldFailureLeavesANewRequestAlone) {
    AdScript empty;
    empty.fill = false;
    ScriptRewarded(empty);
    // The start-up load takes the empty script above, and the load asked for by the failed request
    // takes this one.
    ScriptRewarded(Script(AdOutcome::Complete, 3.0));
    Build();
    w.Step(3);
    RequestRewarded();  // not ready: the overlay opens and a load is asked for
    ASSERT_EQ(fails, 1);
    w.Step();
    ASSERT_TRUE(sdk.IsRewardedReady(ads->rewardedAdUnitId));
    // The fixture's fails is already 1 from the first request, so the newer one needs its own
    // counters.
    int newerFails = 0, newerCompletes = 0;
    requester->StartRoutine(ads->ShowRewardedAd([&] { ++newerCompletes; }, [&] { ++newerFails; }));
    w.Advance(2.0);  // the overlay hides while the newer advertisement plays
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(newerFails, 0);
    EXPECT_EQ(fails, 1);
    ASSERT_EQ(ads->pendingRequests().size(), 1u) << "the newer request still holds its actions";
    // 2.0 + 1.5 seconds go past the three the advertisement lasts, so its reward has come.
    w.Advance(1.5);
    EXPECT_EQ(newerCompletes, 1);
    EXPECT_EQ(newerFails, 0);
}

// A reward action that hands the controls back (as the win zone's does), or a respawn
// while the advertisement plays (the death flow's safety net), must not let the player
// move behind the advertisement.
TEST_F(AdsManagerRewardedTest, TheControlsStayOffUntilTheAdvertisementCloses) {
    AdScript s = Script(AdOutcome::Complete, 1.0);
    s.waitForClose = true;
    ScriptRewarded(s);
    BuildInitialized();
    // Passes a completion action alone; the test does not expect a failure.
    requester->StartRoutine(ads->ShowRewardedAd([this] {
        ++completes;
        input->EnablePlayerControls();
    }));
    w.Advance(1.0);
    ASSERT_EQ(completes, 1);
    EXPECT_FALSE(input->controlsEnabled) << "taken back at once after the reward action";
    // Simulates a caller that knows nothing of the advertisement. The service has to take the
    // controls away again within the next frame.
    input->EnablePlayerControls();  // from a routine of another component
    w.Step();
    EXPECT_FALSE(input->controlsEnabled) << "and again before the next frame reads input";
    EXPECT_TRUE(Suspended());
    ASSERT_TRUE(sdk.PressClose());
    w.Step();
    EXPECT_TRUE(Restored());
    // Runs a few more frames to show that the controls are no longer taken back once the
    // advertisement has closed.
    w.Step(3);
    EXPECT_TRUE(input->controlsEnabled) << "with nothing on screen the hold lets go";
}
