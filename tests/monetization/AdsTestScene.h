/*
 * Builds a small scene around the ads service and gives tests short ways to script, request and
 * observe advertisements. A test queues scripts, calls a build function, then makes requests and
 * steps the world; the callbacks of both kinds of request add to the same two counters. Tests
 * whose first load must fail use Build and step by themselves, since BuildInitialized insists that
 * both formats are ready.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/InterstitialAdsManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"
#include "support/TestWorld.h"

namespace sky::test {

// Starts the requests, as an offer panel would.
class AdRequester : public Component {};

// The ads service with the managers it talks to, over a scripted SDK.
class AdsTestScene : public ::testing::Test {
protected:
    // Must stay ahead of sdk, which is bound to it during construction. The argument is the frame
    // length in seconds.
    TestWorld w{0.1};
    ScriptedAdsSdk& sdk = w.ads();
    // The pointers are null until Build has run, and analytics stays null afterwards when
    // withAnalytics is false.
    AdsManager* ads = nullptr;
    AudioManager* audio = nullptr;
    PlayerInputManager* input = nullptr;
    AnalyticsManager* analytics = nullptr;
    InterstitialAdsManager* pacing = nullptr;
    GameObject* overlay = nullptr;
    Text* overlayText = nullptr;
    AdRequester* requester = nullptr;
    int completes = 0;
    int fails = 0;

    struct Options {
        bool disableAds = false;
        bool withAnalytics = true;
    };
    void Build(Options o) {
        w.Load([&](World& world) {
            audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            input = world.CreateObject("PlayerInputManager")->AddComponent<PlayerInputManager>();
            if (o.withAnalytics) analytics = world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            pacing = world.CreateObject("InterstitialAdsManager")->AddComponent<InterstitialAdsManager>();
            overlay = world.CreateObject("ErrorOverlay");
            overlayText = world.CreateObject("Message", overlay)->AddComponent<Text>();
            ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            // Set inside the load callback, before a frame is stepped, so the service has its
            // settings when it starts.
            ads->disableAds = o.disableAds;
            ads->errorOverlay = overlay;
            ads->errorMessageText = overlayText;
            requester = world.CreateObject("Offer")->AddComponent<AdRequester>();
        });
    }
    void Build() { Build(Options{}); }
    // Start, the SDK's initialisation and the first loads each take one frame.
    void BuildInitialized() { BuildInitialized(Options{}); }
    // Has to return void, as the ASSERT macros require. A failed one leaves this helper, not the
    // calling test.
    void BuildInitialized(Options o) {
        Build(o);
        w.Step(3);
        ASSERT_TRUE(ads->isInitialized);
        ASSERT_TRUE(sdk.IsRewardedReady(ads->rewardedAdUnitId));
        ASSERT_TRUE(sdk.IsInterstitialReady(ads->interstitialAdUnitId));
    }

    // The routine is started on the requester and not on the service, so the two can have
    // different lifetimes.
    void RequestRewarded() {
        requester->StartRoutine(ads->ShowRewardedAd([this] { ++completes; }, [this] { ++fails; }));
    }
    void RequestInterstitial() {
        requester->StartRoutine(ads->ShowInterstitialAd([this] { ++completes; }, [this] { ++fails; }));
    }
    // Queued before BuildInitialized, the first script is the start-up load's.
    void ScriptRewarded(AdScript s) { sdk.Enqueue(AdFormat::Rewarded, std::move(s)); }
    void ScriptInterstitial(AdScript s) { sdk.Enqueue(AdFormat::Interstitial, std::move(s)); }
    // Not the opposite of Restored: with sound playing but controls switched off by something
    // else, both are false.
    bool Suspended() const { return audio->isAudioPaused && !input->controlsEnabled; }
    bool Restored() const { return !audio->isAudioPaused && input->controlsEnabled; }
};

inline AdScript Script(AdOutcome outcome, double showSeconds = 0) {
    AdScript s;
    s.outcome = outcome;
    s.showSeconds = showSeconds;
    return s;
}

}  // namespace sky::test
