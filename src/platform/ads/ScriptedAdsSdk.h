#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace sky {

// How a shown advertisement ends.
enum class AdOutcome {
    Complete,            // watched: a rewarded one grants its reward, then closes
    CloseWithoutReward,  // closed when the countdown ends, no reward
    DisplayFailure,      // display failed, nothing shown
    FailTwice,           // display failed, then a stray hidden for the same show
    CloseThenReward,     // closed first, the reward arrives after it
    ShowCallError,       // the show call itself is refused
};
const char* AdOutcomeName(AdOutcome outcome);

// The fate of one load request and of the advertisement it brings.
struct AdScript {
    bool fill = true;
    double loadLatency = 0;  // real seconds from the load call to loaded or load failed
    AdOutcome outcome = AdOutcome::Complete;
    double showSeconds = 0;     // the countdown; the outcome plays out when it ends
    bool waitForClose = false;  // after a watched countdown the advertisement stays until PressClose
    // Real seconds into the countdown from which PressClose closes it early, without the
    // reward; negative: the close button comes only when the countdown ends.
    double closableAfter = -1;
    double revenue = 0.01;      // US dollars per impression
    std::string networkName = "ScriptedNetwork";
    std::string revenuePrecision = "exact";
    AdError loadError{204, "No fill"};
    AdError displayError{-23, "Advertisement failed to display"};
    AdReward reward{"reward", 1};
};

struct AdsSdkCall {
    std::string name;      // "LoadRewarded", "ShowInterstitial", "CreateBanner", ...
    std::string adUnitId;  // empty for calls without one
};

// A deterministic SDK for tests: every load takes the next script queued for its
// format (banners: every CreateBanner), or the format's default script.
class ScriptedAdsSdk : public AdsSdk {
public:
    ScriptedAdsSdk();

    // ---- the script
    void Enqueue(AdFormat format, AdScript script);
    AdScript& defaultScript(AdFormat format) { return defaults_[Index(format)]; }
    size_t queuedScripts(AdFormat format) const { return queues_[Index(format)].size(); }
    double initializeLatency = 0;
    std::string initializeError;  // non-empty: Initialize refuses with this message
    bool requireWellFormedKey = false;
    bool recordCalls = true;

    // ---- what the game asked, in order
    const std::vector<AdsSdkCall>& calls() const { return calls_; }
    int CountCalls(std::string_view name) const;
    void ClearCalls() { calls_.clear(); }
    bool mediationDebuggerOpen() const { return debuggerOpen_; }
    void CloseMediationDebugger() { debuggerOpen_ = false; }

    // ---- the player in front of the advertisement
    bool PressClose() override;
    void Click();

    // ---- AdsSdk
    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    AdsCallResult Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    AdsCallResult ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) override;
    void LoadRewarded(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedReady(const std::string& adUnitId) const override;
    AdsCallResult ShowRewarded(const std::string& adUnitId, const std::string& placement = {}) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void SetBannerPosition(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;
    AdsDisplayState displayState() const override;
    std::vector<BannerView> bannerViews() const override;
    void Advance(double realSeconds) override;

private:
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        LoadState state = LoadState::Idle;
        double timer = 0;
        AdScript script;
    };
    struct Banner {
        BannerView view;
        bool loading = false;
        double timer = 0;
        AdScript script;
    };
    struct Display {
        bool active = false;
        uint64_t showId = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        AdScript script;
        double secondsLeft = 0;
        double elapsed = 0;
        bool countdownDone = false;
        bool rewardGranted = false;
    };
    using UnitKey = std::pair<int, std::string>;

    static size_t Index(AdFormat format) { return static_cast<size_t>(format); }
    void Record(const char* name, const std::string& adUnitId = {});
    AdScript NextScript(AdFormat format);
    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    AdsCallResult Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    AdInfo InfoOf(AdFormat format, const std::string& adUnitId, const AdScript& script,
                  const std::string& placement = {}, uint64_t showId = 0) const;
    AdInfo DisplayInfo() const;
    void PostDisplayFailed(AdInfo info, AdError error);
    void PostHidden(AdInfo info);
    void PostReward();
    void PostBannerRevenue(const std::string& adUnitId, const Banner& b);
    void EndCountdown();
    void CloseDisplay();
    bool CanClose() const;
    void AdvanceLoads(double dt);
    void AdvanceBanners(double dt);

    AdScript defaults_[3];
    std::vector<AdScript> queues_[3];
    std::map<UnitKey, Unit> units_;
    std::map<std::string, Banner> banners_;
    Display display_;
    std::vector<AdsSdkCall> calls_;
    std::string sdkKey_;
    std::string userId_;
    bool initialized_ = false;
    bool initializing_ = false;
    double initTimer_ = 0;
    bool debuggerOpen_ = false;
    uint64_t nextShowId_ = 0;
};

}  // namespace sky
