/*
 * Checks how the ads system connects an SDK to the world: which SDK it installs, when
 * notifications are delivered and what happens when the SDK is replaced. Requests only queue their
 * results, and the system hands them out at the start of a later frame, before any Update. The
 * tests step the world frame by frame and look at what has arrived after each step.
 */
#include "platform/ads/AdsSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "AdsEventLog.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/Component.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
// Notes in Update whether the SDK's loaded notification had already arrived.
class LoadProbe : public Component {
public:
    // Has to be set before the first frame, since Update reads through it unchecked.
    int* loadedCount = nullptr;
    std::vector<int> seenInUpdate;
    void Update() override { seenInUpdate.push_back(*loadedCount); }
};
}  // namespace

TEST(AdsSystem, TheEngineInstallsASimulatedSdkWithTheDefaultAccount) {
    // A plain World is used because TestWorld brings the scripted SDK, which would hide the
    // default one.
    World world;
    world.AddSystem<AdsSystem>();
    AdsSystem* ads = world.GetSystem<AdsSystem>();
    ASSERT_NE(ads, nullptr);
    EXPECT_NE(dynamic_cast<SimulatedAdsSdk*>(&ads->sdk()), nullptr);
    EXPECT_TRUE(IsWellFormedSdkKey(ads->config().sdkKey));
    EXPECT_TRUE(IsWellFormedAdUnitId(ads->config().bannerUnitId));
    EXPECT_TRUE(IsWellFormedAdUnitId(ads->config().interstitialUnitId));
    EXPECT_TRUE(IsWellFormedAdUnitId(ads->config().rewardedUnitId));
}

TEST(AdsSystem, NotificationsArriveAtTheNextFrameStartNeverInsideTheCall) {
    test::TestWorld w{0.1};
    ScriptedAdsSdk& sdk = w.ads();
    int loaded = 0;
    sdk.interstitial.OnLoaded.Subscribe([&](const AdInfo&) { ++loaded; });
    LoadProbe* probe = nullptr;
    w.Load([&](World& world) { probe = world.CreateObject("probe")->AddComponent<LoadProbe>(); });
    probe->loadedCount = &loaded;
    sdk.SetSdkKey("key");
    sdk.Initialize();
    w.Step();
    sdk.LoadInterstitial("u");
    EXPECT_EQ(loaded, 0);
    w.Step();
    EXPECT_EQ(loaded, 1);
    // Delivered before the frame's Update, so the frame already sees it.
    EXPECT_EQ(probe->seenInUpdate, (std::vector<int>{0, 1}));
}

TEST(AdsSystem, WhatAHandlerCausesWaitsForTheNextDelivery) {
    test::TestWorld w{0.1};
    ScriptedAdsSdk& sdk = w.ads();
    test::AdsEventLog log(sdk);
    // This request is made from inside a delivery. Its result must not join the delivery in
    // progress, which is why the first step logs one line and the second adds the load.
    sdk.OnInitialized.Subscribe([&] { sdk.LoadRewarded("u"); });
    sdk.rewarded.OnLoaded.Subscribe([](const AdInfo&) { throw std::runtime_error("handler bug"); });
    sdk.SetSdkKey("key");
    sdk.Initialize();
    w.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"initialized"}));
    w.Step();
    // The throwing handler is logged and the handlers after it still run.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"initialized", "rewarded.loaded"}));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "handler bug"));
}

TEST(AdsSystem, ReplacingTheSdkChangesItsGeneration) {
    test::TestWorld w;
    AdsSystem* ads = w->GetSystem<AdsSystem>();
    uint64_t before = ads->sdkGeneration();
    ads->SetSdk(nullptr);
    EXPECT_GT(ads->sdkGeneration(), before);
    // The SDK is fetched again after the swap, since a reference taken earlier would belong to the
    // one that was replaced.
    EXPECT_NE(dynamic_cast<SimulatedAdsSdk*>(&ads->sdk()), nullptr) << "null falls back to the simulated network";
}
