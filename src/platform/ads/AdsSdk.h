#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

namespace sky {

// The notifications of one advertisement format. Banners use loaded, load failed,
// clicked and revenue paid; reward received is for rewarded advertisements only.
struct AdFormatEvents {
    Event<const AdInfo&> OnLoaded;
    Event<const std::string& /*adUnitId*/, const AdError&> OnLoadFailed;
    Event<const AdInfo&> OnDisplayed;
    Event<const AdInfo&, const AdError&> OnDisplayFailed;
    Event<const AdInfo&> OnClicked;
    Event<const AdInfo&> OnHidden;
    Event<const AdInfo&> OnRevenuePaid;
    Event<const AdInfo&, const AdReward&> OnRewardReceived;
};

// An ads mediation SDK. Calls answer at once; what happens later arrives as
// notifications, which are queued and delivered on the main thread between frames
// (AdsSystem drives DeliverPending at the start of each frame), never inside the
// call that caused them.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // ---- start-up
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // OnInitialized follows once, later, when this returns ok.
    virtual AdsCallResult Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // ---- full-screen formats, by ad unit id
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual AdsCallResult ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual AdsCallResult ShowRewarded(const std::string& adUnitId, const std::string& placement = {}) = 0;

    // ---- banners
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerPosition(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;

    // ---- what is on screen (a network SDK draws itself and reports nothing here)
    virtual AdsDisplayState displayState() const { return {}; }
    virtual std::vector<BannerView> bannerViews() const { return {}; }
    // The player's close button; false when nothing is showing or it is not enabled yet.
    virtual bool PressClose() { return false; }

    // The SDK's own clock, in real seconds: the network is not slowed by the game's time scale.
    virtual void Advance(double /*realSeconds*/) {}

    // Delivers, in order, every notification queued before this call; those queued by
    // the handlers wait for the next delivery. A throwing handler is logged and skipped.
    void DeliverPending();
    size_t pendingNotifications() const { return queue_.size(); }

    Event<> OnInitialized;
    AdFormatEvents interstitial;
    AdFormatEvents rewarded;
    AdFormatEvents banner;
    AdFormatEvents& EventsOf(AdFormat format);

protected:
    void Post(std::function<void()> notification) { queue_.push_back(std::move(notification)); }

private:
    std::vector<std::function<void()>> queue_;
};

}  // namespace sky
