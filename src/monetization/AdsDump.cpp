/*
 * Builds a JSON snapshot of the advertising state by reading the manager and the SDK without
 * changing either. AdsDumpSection finds both for the given world, lets ManagerSection fill the top
 * level and nests the result of SdkSection under "sdk". Either half can be absent on its own, and
 * ordered_json keeps the keys in the order they are written here.
 */
#include "monetization/AdsDump.h"

#include "monetization/AdsManager.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/AdsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {
namespace {
// Components go out as a plain array in the order r, g, b, a.
nlohmann::ordered_json Color4(const Color& c) { return nlohmann::ordered_json::array({c.r, c.g, c.b, c.a}); }

nlohmann::ordered_json SdkSection(const AdsSdk& sdk) {
    nlohmann::ordered_json out;
    out["initialized"] = sdk.IsInitialized();
    out["queuedNotifications"] = sdk.pendingNotifications();
    // One copy serves all the fields below, so they describe the same moment.
    const AdsDisplayState d = sdk.displayState();
    nlohmann::ordered_json display;
    display["showing"] = d.showing;
    // With nothing on screen the object holds just "showing": false, so a reader must not expect
    // the other keys.
    if (d.showing) {
        display["format"] = AdFormatName(d.format);
        display["network"] = d.networkName;
        display["duration"] = d.duration;
        display["secondsLeft"] = d.secondsLeft;
        display["canClose"] = d.canClose;
        display["rewardGranted"] = d.rewardGranted;
    }
    out["display"] = std::move(display);
    nlohmann::ordered_json banners = nlohmann::ordered_json::array();
    for (const BannerView& b : sdk.bannerViews()) {
        nlohmann::ordered_json j;
        j["position"] = BannerPositionName(b.position);
        j["background"] = Color4(b.background);
        j["loaded"] = b.loaded;
        j["visible"] = b.visible;
        banners.push_back(std::move(j));
    }
    out["banners"] = std::move(banners);
    return out;
}

nlohmann::ordered_json ManagerSection(const AdsManager& m, const AdsSdk* sdk) {
    nlohmann::ordered_json out;
    out["present"] = true;
    out["disableAds"] = m.disableAds;
    out["isInitialized"] = m.isInitialized;
    out["isShowingAd"] = m.isShowingAd;
    out["currentAdType"] = AdPlacementTypeName(m.currentAdType);
    out["gameControlsSuspended"] = m.areGameControlsSuspended;
    out["isBannerShown"] = m.isBannerShown;
    // Both readiness keys are left out, not set to false, until the manager is initialized and an
    // SDK exists.
    if (sdk && m.isInitialized) {
        // Readiness through the manager's own units, which stay unnamed here.
        out["interstitialReady"] = sdk->IsInterstitialReady(m.interstitialAdUnitId);
        out["rewardedReady"] = sdk->IsRewardedReady(m.rewardedAdUnitId);
    }
    out["interstitialRetryAttempt"] = m.interstitialRetryAttempt;
    out["rewardedRetryAttempt"] = m.rewardedRetryAttempt;
    out["currentInterstitialRetries"] = m.currentInterstitialRetries;
    nlohmann::ordered_json overlay;
    GameObject* o = m.errorOverlay.Get();
    overlay["configured"] = o != nullptr;
    // A missing overlay reads as not visible; "configured" tells that case from a hidden one.
    overlay["visible"] = o != nullptr && o->activeSelf();
    overlay["message"] = m.errorMessage;
    out["errorOverlay"] = std::move(overlay);
    nlohmann::ordered_json pending = nlohmann::ordered_json::array();
    for (const auto& r : m.pendingRequests()) {
        nlohmann::ordered_json j;
        j["request"] = r.requestId;
        j["type"] = AdPlacementTypeName(r.type);
        j["actionRun"] = r.adCallbackProcessed;
        pending.push_back(std::move(j));
    }
    out["pendingRequests"] = std::move(pending);
    // Counts the requests ever begun, including those that ended at once, so it can exceed the
    // length of "pendingRequests".
    out["requests"] = m.requestCount();
    out["impressionReports"] = m.impressionReports;
    return out;
}
}  // namespace

nlohmann::ordered_json AdsDumpSection(World& world) {
    AdsSystem* ads = world.GetSystem<AdsSystem>();
    const AdsSdk* sdk = ads ? &ads->sdk() : nullptr;
    AdsManager* m = AdsManager::Instance();
    // The instance is global and may live in another world; it is then reported as not present,
    // while this world's SDK is still dumped.
    if (m && &m->world() != &world) m = nullptr;
    nlohmann::ordered_json out;
    if (m) {
        out = ManagerSection(*m, sdk);
    } else {
        out["present"] = false;
    }
    if (sdk) out["sdk"] = SdkSection(*sdk);
    return out;
}

}  // namespace sky
