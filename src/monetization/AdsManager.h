#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class AdsSdk;
class GameObject;
class Text;

// One paid impression, as it is handed to analytics.
struct AdImpressionReport {
    std::string adPlatform;
    std::string adSource;
    std::string adUnitName;
    std::string adFormat;
    double value = 0;
};

// The game's advertising service: a sticky banner, interstitials and rewarded
// advertisements through the ads mediation SDK. While a full-screen advertisement
// is on screen the audio is muted and the player's controls are off.
//
// Each request's actions belong to that request alone: a failure action runs at
// most once, and a notification of an earlier advertisement never runs the actions
// of a newer request.
class AdsManager : public Component, public SingleInstance<AdsManager> {
public:
    enum class AdPlacementType { None = 0, Rewarded = 1, Interstitial = 2 };
    using Action = std::function<void()>;

    // Sent with every impression report as the ad platform.
    static constexpr const char* kAdPlatform = "ads_mediation";
    static constexpr double kErrorOverlaySeconds = 2;

    bool isInitialized = false;
    bool disableAds = false;
    // Empty: the deployment's value, taken in Awake. Never logged, never shown.
    std::string sdkKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    Ref<GameObject> errorOverlay;
    Ref<Text> errorMessageText;
    float interstitialRetryDelay = 30;
    int maxInterstitialRetries = 100;

    RoutineHandle autoHideCoroutine;
    int currentInterstitialRetries = 0;
    bool isShowingAd = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    AdPlacementType currentAdType = AdPlacementType::None;
    // The overlay's last message, also without a label.
    std::string errorMessage;
    // What the game last asked of the banner (shown unless advertisements are off).
    bool isBannerShown = false;
    // Audio paused and controls off on behalf of an advertisement.
    bool areGameControlsSuspended = false;
    int impressionReports = 0;
    AdImpressionReport lastImpression;

    // A routine to start at once: everything up to the SDK's show call, including
    // the immediate outcomes, happens inside the call that starts it. onComplete runs
    // when the reward is granted (at once when advertisements are off); onFail when
    // the advertisement cannot be shown, fails or is closed without the reward.
    Routine ShowRewardedAd(Action onComplete = {}, Action onFail = {});
    // May wait, in game time, for an interstitial to load; onComplete runs when it closes.
    Routine ShowInterstitialAd(Action onComplete = {}, Action onFail = {});
    void ShowStickyBanner();
    void HideStickyBanner();
    bool IsShowingAd() const { return isShowingAd; }
    bool IsAdsDisabled() const { return disableAds; }
    void ShowMediationDebugger();
    // Flagged, not counted: a second disable is a no-op, and one enable restores all.
    void DisableGameControls();
    void EnableGameControls();
    void ShowErrorOverlay(const std::string& message);
    void HideErrorOverlay();

    // Wait before reloading after consecutive failed loads: 2, 4, 8, 16, 32, then 64 s.
    static double LoadRetryDelay(int consecutiveFailures);
    // adFormat is the SDK's placement name when it names one, else formatWord.
    static AdImpressionReport MakeImpressionReport(const AdInfo& info, const char* formatWord);

    // A request whose advertisement the SDK accepted and has not closed yet.
    struct PendingRequest {
        uint64_t requestId = 0;
        AdPlacementType type = AdPlacementType::None;
        uint64_t showId = 0;
        Action onComplete;
        Action onFail;
        bool adCallbackProcessed = false;  // its one action has run
    };
    const std::vector<PendingRequest>& pendingRequests() const { return pendingRequests_; }
    uint64_t requestCount() const { return requestSerial_; }

    void Awake() override;
    void Start() override;
    // While an advertisement covers the game, whatever else gave the player the
    // controls back (a reward action, a safety respawn) is undone before input is read.
    void LateUpdate() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    class ShowingScope;
    static Routine RunRewarded(Ref<AdsManager> self, Action onComplete, Action onFail);
    static Routine RunInterstitial(Ref<AdsManager> self, Action onComplete, Action onFail);
    void ShowRewardedNow(Action onComplete, Action onFail);
    uint64_t BeginRequest(AdPlacementType type);
    void BeginShowing();
    void EndShowing();
    bool IsFullScreenReady(AdFormat format);
    AdsCallResult ShowFullScreen(AdFormat format);
    void RestoreControlsWhenIdle();
    void HoldControlsOff();
    Routine AutoHideErrorOverlay();

    AdsSdk* Sdk() const;
    void OnSdkInitialized();
    void SetUpFullScreen(AdFormat format);
    void SetUpBanner();
    void RequestLoad(AdFormat format);
    void OnLoaded(AdFormat format);
    void OnLoadFailed(AdFormat format, const AdError& error);
    void OnClosed(AdFormat format, const AdInfo& info, bool completed);
    void OnDisplayFailed(AdFormat format, const AdInfo& info, const AdError& error);
    void OnRewardReceived(const AdInfo& info);
    void OnRevenuePaid(const AdInfo& info, const char* formatWord);
    void Unsubscribe();

    std::vector<PendingRequest> pendingRequests_;
    uint64_t requestSerial_ = 0;
    int activeShows_ = 0;
    // How to undo each subscription, on the SDK generation it was made on.
    std::vector<std::function<void(AdsSdk&)>> unsubscribers_;
    uint64_t subscribedGeneration_ = 0;
};

const char* AdPlacementTypeName(AdsManager::AdPlacementType type);

}  // namespace sky
