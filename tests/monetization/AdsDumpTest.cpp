/*
 * Checks the JSON section that describes the ads service, its waiting requests and the SDK beneath
 * it, then runs one rewarded advertisement through the simulated network. The dump is taken while
 * an advertisement plays, so that request state and display state can be compared at a known
 * second. It must also work in a world with no ads service, and must not contain the key or the
 * unit ids.
 */
#include "monetization/AdsDump.h"

#include "AdsTestScene.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/SimulatedAdsSdk.h"

using namespace sky;
using namespace sky::test;

namespace {
class AdsDumpTest : public AdsTestScene {};
}  // namespace

TEST_F(AdsDumpTest, ShowsWhatIsOnScreenAndTheRequestsWaitingForIt) {
    // Queued before the world is built, because the load made at start-up takes the script.
    ScriptRewarded(Script(AdOutcome::Complete, 5.0));
    BuildInitialized();
    RequestRewarded();
    w.Advance(1.0);
    nlohmann::ordered_json d = AdsDumpSection(w.world());
    EXPECT_EQ(d["present"], true);
    EXPECT_EQ(d["isInitialized"], true);
    EXPECT_EQ(d["currentAdType"], "Rewarded");
    EXPECT_EQ(d["gameControlsSuspended"], true);
    ASSERT_EQ(d["pendingRequests"].size(), 1u);
    EXPECT_EQ(d["pendingRequests"][0]["type"], "Rewarded");
    // The advertisement is still playing, so neither the completion nor the failure action has
    // run.
    EXPECT_EQ(d["pendingRequests"][0]["actionRun"], false);
    EXPECT_EQ(d["sdk"]["display"]["showing"], true);
    EXPECT_EQ(d["sdk"]["display"]["format"], "rewarded");
    // A five-second advertisement with one second played has 4.0 seconds left.
    EXPECT_NEAR(d["sdk"]["display"]["secondsLeft"].get<double>(), 4.0, 1e-9);
    EXPECT_EQ(d["sdk"]["banners"][0]["visible"], false);
    // Showing uses up the loaded rewarded advertisement, while the interstitial has its own slot
    // and stays ready.
    EXPECT_EQ(d["rewardedReady"], false);
    EXPECT_EQ(d["interstitialReady"], true);

    // The whole section is searched as text, so an id is caught under whatever key it might
    // appear.
    const std::string text = d.dump();
    for (const std::string& secret : {ads->sdkKey, ads->rewardedAdUnitId, ads->interstitialAdUnitId,
                                      ads->bannerAdUnitId}) {
        EXPECT_EQ(text.find(secret), std::string::npos);
    }
}

TEST(AdsDump, WithoutTheServiceItStillDescribesTheSdk) {
    TestWorld w;
    nlohmann::ordered_json d = AdsDumpSection(w.world());
    EXPECT_EQ(d["present"], false);
    EXPECT_EQ(d["sdk"]["display"]["showing"], false);
}

// The app's network end to end: the countdown runs out, the reward comes, and the
// close button ends the advertisement.
TEST(AdsManagerWithSimulatedSdk, ARewardedAdvertisementWatchedToTheEndAndClosed) {
    TestWorld w{0.1};
    // Installed before Load so that the manager starts up against this SDK.
    SimulatedAdsSdk& sdk = w->GetSystem<AdsSystem>()->InstallSdk<SimulatedAdsSdk>();
    AdsManager* ads = nullptr;
    AdRequester* requester = nullptr;
    PlayerInputManager* input = nullptr;
    w.Load([&](World& world) {
        input = world.CreateObject("PlayerInputManager")->AddComponent<PlayerInputManager>();
        ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
        requester = world.CreateObject("Offer")->AddComponent<AdRequester>();
    });
    w.Advance(1.0);
    ASSERT_TRUE(ads->isInitialized);
    w.Advance(SimulatedAdsSdk::kLoadLatency);
    int completes = 0, fails = 0;
    requester->StartRoutine(ads->ShowRewardedAd([&] { ++completes; }, [&] { ++fails; }));
    ASSERT_TRUE(sdk.displayState().showing);
    w.Advance(SimulatedAdsSdk::kCountdownSeconds + 0.1);
    EXPECT_EQ(completes, 1);
    // The reward has been granted, yet the controls stay off because the advertisement is still on
    // screen.
    EXPECT_FALSE(input->controlsEnabled);
    EXPECT_EQ(AdsDumpSection(w.world())["sdk"]["display"]["canClose"], true);
    // The close is accepted here, and the following Step delivers it to the manager, which then
    // gives the controls back.
    ASSERT_TRUE(sdk.PressClose());
    w.Step();
    EXPECT_TRUE(input->controlsEnabled);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
}
