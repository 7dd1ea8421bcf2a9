/*
 * Runs the game's advertisements from SDK start-up to the callback of each request. Start
 * subscribes and initializes the SDK; OnSdkInitialized then hooks up each format and asks for the
 * first loads. A show request either ends at once or, when the SDK accepts it, goes into
 * pendingRequests_, where the later SDK notifications find it, run its action and remove it. Audio
 * and controls are suspended before the show call and return when no request is pending. SDK calls
 * go through Guarded, so an exception becomes an ordinary failure.
 */
#include "monetization/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <type_traits>
#include <utility>

#include "audio/AudioManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/InterstitialAdsManager.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/AdsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {
// Every error line of the service names the mediation SDK first.
constexpr const char* kPrefix = "[AdsMediation] ";

// The phrases are in the accusative because they complete log sentences such as "не удалось
// загрузить ...".
const char* FormatWords(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "межстраничную рекламу";
        case AdFormat::Rewarded: return "рекламу с вознаграждением";
        case AdFormat::Banner: return "баннер";
    }
    return "рекламу";
}

// SDK calls are the one place an exception from outside the game can come from.
template <class F>
auto Guarded(const char* what, F&& f) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    try {
        return f();
    } catch (const std::exception& e) {
        Log::Error(std::string(kPrefix) + "исключение SDK в " + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(kPrefix) + "исключение SDK в " + what);
    }
    // After a caught exception the caller gets a failure of its own type: an error result from
    // Show or Initialize, false from a readiness check, nothing from a void call.
    if constexpr (std::is_same_v<R, AdsCallResult>) return AdsCallResult::Error("exception");
    else if constexpr (!std::is_void_v<R>) return R{};
}

template <class... A>
void Listen(AdsSdk& sdk, AdFormat format, Event<A...> AdFormatEvents::*event,
            std::type_identity_t<std::function<void(A...)>> handler,
            std::vector<std::function<void(AdsSdk&)>>& unsubscribers) {
    // The argument types are deduced from the event alone; std::type_identity_t keeps the handler
    // out of deduction, which is what lets callers pass a lambda.
    EventToken token = (sdk.EventsOf(format).*event).Subscribe(std::move(handler));
    unsubscribers.push_back(
        [format, event, token](AdsSdk& s) mutable { (s.EventsOf(format).*event).Unsubscribe(token); });
}
}  // namespace

const char* AdPlacementTypeName(AdsManager::AdPlacementType type) {
    switch (type) {
        case AdsManager::AdPlacementType::None: return "None";
        case AdsManager::AdPlacementType::Rewarded: return "Rewarded";
        case AdsManager::AdPlacementType::Interstitial: return "Interstitial";
    }
    return "None";
}

// While alive, the service counts one show request in progress; ends early on End().
class AdsManager::ShowingScope {
public:
    // The scope holds a Ref because the interstitial routine may outlive the manager while it
    // waits; both ends then skip the missing manager.
    explicit ShowingScope(Ref<AdsManager> m) : m_(m) {
        if (auto* p = m_.Get()) p->BeginShowing();
    }
    ~ShowingScope() { End(); }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;
    void End() {
        // Called by hand before an action runs and again by the destructor, so the second call
        // must not lower the count twice.
        if (ended_) return;
        ended_ = true;
        if (auto* p = m_.Get()) p->EndShowing();
    }

private:
    Ref<AdsManager> m_;
    bool ended_ = false;
};

double AdsManager::LoadRetryDelay(int consecutiveFailures) {
    // Doubles per failure and stops at 2^6: three failures give 8 s, ten still give 64 s. Zero or
    // a negative count gives 1 s.
    return std::ldexp(1.0, std::clamp(consecutiveFailures, 0, 6));
}

AdImpressionReport AdsManager::MakeImpressionReport(const AdInfo& info, const char* formatWord) {
    AdImpressionReport r;
    r.adPlatform = kAdPlatform;
    r.adSource = info.networkName;
    r.adUnitName = info.adUnitId;
    r.adFormat = info.placement.empty() ? std::string(formatWord) : info.placement;
    r.value = info.revenue;
    return r;
}

AdsSdk* AdsManager::Sdk() const {
    AdsSystem* ads = world().GetSystem<AdsSystem>();
    return ads ? &ads->sdk() : nullptr;
}

// ---------------------------------------------------------------- life cycle

void AdsManager::Awake() {
    if (!RegisterInstance(true)) return;
    AdsSystem* ads = world().GetSystem<AdsSystem>();
    if (!ads) return;
    const AdsConfig& config = ads->config();
    // Values already set on the component win over the configuration. Start passes sdkKey to the
    // SDK, so the fallback has to be in place by then.
    if (sdkKey.empty()) sdkKey = config.sdkKey;
    if (bannerAdUnitId.empty()) bannerAdUnitId = config.bannerUnitId;
    if (interstitialAdUnitId.empty()) interstitialAdUnitId = config.interstitialUnitId;
    if (rewardedAdUnitId.empty()) rewardedAdUnitId = config.rewardedUnitId;
}

void AdsManager::Start() {
    if (!disableAds) {
        AdsSystem* ads = world().GetSystem<AdsSystem>();
        if (!ads) {
            Log::Error(std::string(kPrefix) + "SDK рекламы недоступен, реклама не будет показываться");
        } else {
            AdsSdk& sdk = ads->sdk();
            // Remembered so that Unsubscribe can tell whether the SDK it finds later is the one
            // that issued these tokens.
            subscribedGeneration_ = ads->sdkGeneration();
            // Subscribed before Initialize(), so a notification raised during that call is not
            // missed.
            EventToken token = sdk.OnInitialized.Subscribe([self = Ref<AdsManager>(this)] {
                if (auto* m = self.Get()) m->OnSdkInitialized();
            });
            unsubscribers_.push_back([token](AdsSdk& s) mutable { s.OnInitialized.Unsubscribe(token); });
            // The key goes to the SDK and nowhere else; its messages never quote it.
            AdsCallResult result = Guarded("Initialize", [&] {
                sdk.SetSdkKey(sdkKey);
                return sdk.Initialize();
            });
            if (!result.ok) Log::Error(std::string(kPrefix) + "ошибка инициализации SDK: " + result.message);
        }
    }
    if (auto* overlay = errorOverlay.Get()) overlay->SetActive(false);
}

void AdsManager::OnDestroy() {
    // An advertisement cut short by teardown must not leave the game muted.
    if (areGameControlsSuspended) EnableGameControls();
    Unsubscribe();
    ReleaseInstance();
}

void AdsManager::Unsubscribe() {
    AdsSystem* ads = world().GetSystem<AdsSystem>();
    // Tokens of a replaced SDK mean nothing on the new one.
    if (ads && ads->sdkGeneration() == subscribedGeneration_) {
        for (auto& undo : unsubscribers_) undo(ads->sdk());
    }
    // The entries are dropped even when they were not run, since tokens of a replaced SDK have no
    // further use.
    unsubscribers_.clear();
}

void AdsManager::OnSdkInitialized() {
    // A second notification would subscribe each handler again, and one closed advertisement would
    // then be handled twice.
    if (isInitialized) return;
    AdsSdk* sdk = Sdk();
    if (sdk && !disableAds) {
        SetUpFullScreen(AdFormat::Interstitial);
        SetUpFullScreen(AdFormat::Rewarded);
        SetUpBanner();
    }
    // Also set when the set-up was skipped; the request paths check disableAds and the SDK for
    // themselves.
    isInitialized = true;
}

void AdsManager::SetUpFullScreen(AdFormat f) {
    // The SDK must exist here: OnSdkInitialized, the caller, has checked it.
    AdsSdk& sdk = *Sdk();
    Ref<AdsManager> self(this);
    Listen(sdk, f, &AdFormatEvents::OnLoaded, [self, f](const AdInfo&) {
        if (auto* m = self.Get()) m->OnLoaded(f);
    }, unsubscribers_);
    Listen(sdk, f, &AdFormatEvents::OnLoadFailed, [self, f](const std::string&, const AdError& e) {
        if (auto* m = self.Get()) m->OnLoadFailed(f, e);
    }, unsubscribers_);
    Listen(sdk, f, &AdFormatEvents::OnHidden, [self, f](const AdInfo& i) {
        // Closing completes an interstitial. For a rewarded advertisement it counts as failure,
        // unless OnRewardReceived has already run the request's action: reward then close runs
        // onComplete alone, close without reward runs onFail.
        if (auto* m = self.Get()) m->OnClosed(f, i, f == AdFormat::Interstitial);
    }, unsubscribers_);
    Listen(sdk, f, &AdFormatEvents::OnDisplayFailed, [self, f](const AdInfo& i, const AdError& e) {
        if (auto* m = self.Get()) m->OnDisplayFailed(f, i, e);
    }, unsubscribers_);
    Listen(sdk, f, &AdFormatEvents::OnRevenuePaid, [self, f](const AdInfo& i) {
        if (auto* m = self.Get()) m->OnRevenuePaid(i, AdFormatName(f));
    }, unsubscribers_);
    if (f == AdFormat::Rewarded) {
        Listen(sdk, f, &AdFormatEvents::OnRewardReceived, [self](const AdInfo& i, const AdReward&) {
            if (auto* m = self.Get()) m->OnRewardReceived(i);
        }, unsubscribers_);
    }
    // The first load comes after the subscriptions, so its outcome reaches the handlers above.
    RequestLoad(f);
}

void AdsManager::SetUpBanner() {
    AdsSdk& sdk = *Sdk();
    Ref<AdsManager> self(this);
    Listen(sdk, AdFormat::Banner, &AdFormatEvents::OnLoadFailed, [](const std::string&, const AdError& e) {
        Log::Error(std::string(kPrefix) + "не удалось загрузить баннер: " + e.message);
    }, unsubscribers_);
    Listen(sdk, AdFormat::Banner, &AdFormatEvents::OnRevenuePaid, [self](const AdInfo& i) {
        if (auto* m = self.Get()) m->OnRevenuePaid(i, AdFormatName(AdFormat::Banner));
    }, unsubscribers_);
    Guarded("CreateBanner", [&] {
        sdk.CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
        // Hidden as soon as it is created; ShowStickyBanner brings it up when the game asks.
        sdk.HideBanner(bannerAdUnitId);
    });
}

// ---------------------------------------------------------------- loads

void AdsManager::RequestLoad(AdFormat format) {
    if (disableAds) return;
    AdsSdk* sdk = Sdk();
    if (!sdk) return;
    Guarded("Load", [&] {
        if (format == AdFormat::Rewarded) sdk->LoadRewarded(rewardedAdUnitId);
        else sdk->LoadInterstitial(interstitialAdUnitId);
    });
}

void AdsManager::OnLoaded(AdFormat format) {
    (format == AdFormat::Rewarded ? rewardedRetryAttempt : interstitialRetryAttempt) = 0;
}

void AdsManager::OnLoadFailed(AdFormat format, const AdError& error) {
    int& attempts = format == AdFormat::Rewarded ? rewardedRetryAttempt : interstitialRetryAttempt;
    // Counted before the delay is computed, so the first failure waits 2 s. Each format has its
    // own counter, and OnLoaded sets it back to zero.
    ++attempts;
    const double delay = LoadRetryDelay(attempts);
    Log::Error(std::string(kPrefix) + "не удалось загрузить " + FormatWords(format) + ": " + error.message +
               ". Повтор через " + text::Shortest(delay) + " с");
    // The retry goes through RequestLoad, which checks disableAds again, so switching
    // advertisements off during the wait ends the chain.
    Invoke([this, format] { RequestLoad(format); }, delay);
}

// ---------------------------------------------------------------- requests

uint64_t AdsManager::BeginRequest(AdPlacementType type) {
    currentAdType = type;
    // Ids start at 1 and grow with each request, whether or not it reaches the screen.
    return ++requestSerial_;
}

void AdsManager::BeginShowing() {
    // A count is needed because requests overlap: with an interstitial waiting to load, a rewarded
    // request raises it to 2 and its end leaves 1, so isShowingAd stays true. The flag covers a
    // request up to the SDK's answer; the time on screen is tracked by pendingRequests_.
    ++activeShows_;
    isShowingAd = true;
}

void AdsManager::EndShowing() {
    activeShows_ = std::max(0, activeShows_ - 1);
    isShowingAd = activeShows_ > 0;
}

bool AdsManager::IsFullScreenReady(AdFormat format) {
    AdsSdk* sdk = Sdk();
    if (!sdk) return false;
    // An exception here yields false, so the advertisement is treated as not ready.
    return Guarded("IsReady", [&] {
        return format == AdFormat::Rewarded ? sdk->IsRewardedReady(rewardedAdUnitId)
                                            : sdk->IsInterstitialReady(interstitialAdUnitId);
    });
}

AdsCallResult AdsManager::ShowFullScreen(AdFormat format) {
    AdsSdk* sdk = Sdk();
    if (!sdk) return AdsCallResult::Error("no SDK");
    return Guarded("Show", [&] {
        return format == AdFormat::Rewarded ? sdk->ShowRewarded(rewardedAdUnitId)
                                            : sdk->ShowInterstitial(interstitialAdUnitId);
    });
}

void AdsManager::RestoreControlsWhenIdle() {
    // Another advertisement still on screen keeps the game suspended.
    if (pendingRequests_.empty()) EnableGameControls();
}

Routine AdsManager::ShowRewardedAd(Action onComplete, Action onFail) {
    // The routine is static and takes a Ref, so its frame carries no bare this pointer and can
    // notice that the manager is gone.
    return RunRewarded(Ref<AdsManager>(this), std::move(onComplete), std::move(onFail));
}

Routine AdsManager::ShowInterstitialAd(Action onComplete, Action onFail) {
    return RunInterstitial(Ref<AdsManager>(this), std::move(onComplete), std::move(onFail));
}

Routine AdsManager::RunRewarded(Ref<AdsManager> self, Action onComplete, Action onFail) {
    if (AdsManager* m = self.Get()) {
        // There is no wait on this path: the whole request is settled or handed to the SDK in one
        // call.
        m->ShowRewardedNow(std::move(onComplete), std::move(onFail));
    } else if (onFail) {
        onFail();
    }
    co_return;
}

void AdsManager::ShowRewardedNow(Action onComplete, Action onFail) {
    const uint64_t id = BeginRequest(AdPlacementType::Rewarded);
    BeginShowing();
    // Immediate outcomes close the request before its action runs, so an action that
    // starts another request starts it afresh.
    auto finish = [this](const Action& action) {
        EndShowing();
        if (action) action();
    };
    if (disableAds) return finish(onComplete);
    if (!isInitialized) {
        // Rewarded requests explain a failure on the overlay; interstitial ones report it through
        // onFail without showing anything.
        ShowErrorOverlay("Ad init error");
        return finish(onFail);
    }
    if (!IsFullScreenReady(AdFormat::Rewarded)) {
        ShowErrorOverlay("Ad is not ready");
        // Asks for a load now, so that a later attempt may find one ready.
        RequestLoad(AdFormat::Rewarded);
        return finish(onFail);
    }
    // Suspended before the show call, so the game is already quiet and the controls are off when
    // the advertisement appears. A refused show undoes this below.
    DisableGameControls();
    AdsCallResult result = ShowFullScreen(AdFormat::Rewarded);
    if (!result.ok) {
        Log::Error(std::string(kPrefix) + "ошибка показа рекламы с вознаграждением: " + result.message);
        // Restored before onFail runs, so the action finds the game running again unless another
        // advertisement is pending.
        RestoreControlsWhenIdle();
        return finish(onFail);
    }
    // Only an accepted show is stored. Its showId is what later ties SDK notifications to this
    // request and not to another of the same type.
    pendingRequests_.push_back({id, AdPlacementType::Rewarded, result.showId, std::move(onComplete), std::move(onFail)});
    EndShowing();
}

Routine AdsManager::RunInterstitial(Ref<AdsManager> self, Action onComplete, Action onFail) {
    AdsManager* m = self.Get();
    if (!m) {
        if (onFail) onFail();
        co_return;
    }
    // On the accepted path nothing ends the scope by hand; its destructor does so when the routine
    // finishes, after the request is stored.
    ShowingScope showing(self);
    const uint64_t id = m->BeginRequest(AdPlacementType::Interstitial);
    if (m->disableAds) {
        showing.End();
        if (onComplete) onComplete();
        co_return;
    }
    if (!m->isInitialized) {
        showing.End();
        if (onFail) onFail();
        co_return;
    }
    // The pacing manager is told before the wait for a load, so a request that later finds no
    // advertisement has been reported too.
    if (auto* pacing = InterstitialAdsManager::Instance()) pacing->UpdateLastInterstitialTime();
    int retries = 0;
    // The loop only polls; loads are requested at set-up, after a close and by the failure
    // retries. With the defaults it waits up to 100 times 30 s, which is 3000 s of game time. A
    // negative limit means a single check and no wait.
    while (!m->IsFullScreenReady(AdFormat::Interstitial) && retries < std::max(0, m->maxInterstitialRetries)) {
        m->currentInterstitialRetries = ++retries;
        co_await WaitSeconds(std::max(0.0f, m->interstitialRetryDelay));
        // The manager may have been destroyed during the wait, so the old pointer must not be used
        // before this lookup.
        m = self.Get();
        if (!m) {
            if (onFail) onFail();
            co_return;
        }
    }
    m->currentInterstitialRetries = 0;
    // Checked again because the loop also ends when the retries run out.
    if (!m->IsFullScreenReady(AdFormat::Interstitial)) {
        showing.End();
        if (!m->disableAds && onFail) onFail();
        co_return;
    }
    m->DisableGameControls();
    AdsCallResult result = m->ShowFullScreen(AdFormat::Interstitial);
    if (!result.ok) {
        Log::Error(std::string(kPrefix) + "ошибка показа межстраничной рекламы: " + result.message);
        m->RestoreControlsWhenIdle();
        showing.End();
        if (!m->disableAds && onFail) onFail();
        co_return;
    }
    m->pendingRequests_.push_back(
        {id, AdPlacementType::Interstitial, result.showId, std::move(onComplete), std::move(onFail)});
}

// ---------------------------------------------------------------- notifications

namespace {
// The request a display notification belongs to: by the show ticket, or, from an SDK
// that issues none, the oldest of that type.
template <class V>
auto FindRequest(V& pending, AdsManager::AdPlacementType type, uint64_t showId) {
    return std::find_if(pending.begin(), pending.end(), [&](const AdsManager::PendingRequest& r) {
        // With shows 5 and 7 pending, a notification for 7 picks the second. An id of 0 picks the
        // first, which is the oldest because requests are appended.
        return r.type == type && (showId == 0 || r.showId == showId);
    });
}

AdsManager::AdPlacementType TypeOf(AdFormat format) {
    return format == AdFormat::Rewarded ? AdsManager::AdPlacementType::Rewarded
                                        : AdsManager::AdPlacementType::Interstitial;
}
}  // namespace

void AdsManager::OnClosed(AdFormat format, const AdInfo& info, bool completed) {
    // The next advertisement is requested whether or not a matching request is found.
    RequestLoad(format);
    Action action;
    auto it = FindRequest(pendingRequests_, TypeOf(format), info.showId);
    if (it != pendingRequests_.end()) {
        // The action is moved out before the erase destroys the request; one already answered by a
        // reward leaves it empty.
        if (!it->adCallbackProcessed) action = completed ? std::move(it->onComplete) : std::move(it->onFail);
        pendingRequests_.erase(it);
    }
    // Must follow the erase, or this request would still count as pending and the controls would
    // stay off.
    RestoreControlsWhenIdle();
    // Runs last, so an action that starts another advertisement finds the old request gone and can
    // suspend the controls anew.
    if (action) action();
}

void AdsManager::OnDisplayFailed(AdFormat format, const AdInfo& info, const AdError& error) {
    Log::Error(std::string(kPrefix) + "не удалось показать " + FormatWords(format) + ": " + error.message);
    // Shares the close path with completed set to false, which reloads, restores the controls and
    // runs onFail.
    OnClosed(format, info, false);
}

void AdsManager::OnRewardReceived(const AdInfo& info) {
    auto it = FindRequest(pendingRequests_, AdPlacementType::Rewarded, info.showId);
    // Closed first: the request is gone and the late reward finds nothing.
    if (it == pendingRequests_.end() || it->adCallbackProcessed) return;
    // Marked before the action runs, so a repeated reward or the coming close cannot answer the
    // request again.
    it->adCallbackProcessed = true;
    // Moved to a local because the action may start a new request, and growing the vector would
    // invalidate the iterator.
    Action action = std::move(it->onComplete);  // the controls stay off until it closes
    if (action) action();
    // The action may have turned the controls back on, for example by respawning the player; this
    // takes them away again at once.
    HoldControlsOff();
}

void AdsManager::OnRevenuePaid(const AdInfo& info, const char* formatWord) {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // Without analytics the impression is neither counted nor kept in lastImpression.
    if (!analytics) return;
    AdImpressionReport r = MakeImpressionReport(info, formatWord);
    analytics->LogAdImpression(r.adPlatform, r.adSource, r.adUnitName, r.adFormat, r.value);
    ++impressionReports;
    lastImpression = std::move(r);
}

// ---------------------------------------------------------------- banner, debugger, controls

void AdsManager::ShowStickyBanner() {
    if (disableAds) return;
    isBannerShown = true;
    if (!isInitialized) {
        Log::Warning("AdsManager: SDK ещё не инициализирован, баннер не показан");
        return;
    }
    if (AdsSdk* sdk = Sdk()) Guarded("ShowBanner", [&] { sdk->ShowBanner(bannerAdUnitId); });
}

void AdsManager::HideStickyBanner() {
    isBannerShown = false;
    // Unlike showing, hiding does not check disableAds, so a visible banner can be taken down
    // after advertisements are switched off.
    if (!isInitialized) return;
    if (AdsSdk* sdk = Sdk()) Guarded("HideBanner", [&] { sdk->HideBanner(bannerAdUnitId); });
}

void AdsManager::ShowMediationDebugger() {
    AdsSdk* sdk = Sdk();
    if (!isInitialized || disableAds || !sdk) {
        Log::Warning("AdsManager: отладчик медиации недоступен: SDK не инициализирован или реклама отключена");
        return;
    }
    Guarded("ShowMediationDebugger", [&] { sdk->ShowMediationDebugger(); });
}

void AdsManager::DisableGameControls() {
    // Also keeps PauseAllAudio() from being called again when a second advertisement starts during
    // the first.
    if (areGameControlsSuspended) return;
    areGameControlsSuspended = true;
    if (auto* audio = AudioManager::Instance()) audio->PauseAllAudio();
    if (auto* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
}

void AdsManager::LateUpdate() { HoldControlsOff(); }

void AdsManager::HoldControlsOff() {
    if (!areGameControlsSuspended) return;
    PlayerInputManager* input = PlayerInputManager::Instance();
    // Acts only if something has re-enabled the controls, so most frames cost a single check; the
    // audio is not paused again here.
    if (input && input->controlsEnabled) input->DisablePlayerControls();
}

void AdsManager::EnableGameControls() {
    // A call with nothing suspended does nothing, so controls that another system turned off are
    // left alone.
    if (!areGameControlsSuspended) return;
    areGameControlsSuspended = false;
    if (auto* audio = AudioManager::Instance()) audio->ResumeAllAudio();
    if (auto* input = PlayerInputManager::Instance()) {
        input->EnablePlayerControls();
        input->ResetJoystickAndCamera();
    }
}

// ---------------------------------------------------------------- error overlay

void AdsManager::ShowErrorOverlay(const std::string& message) {
    GameObject* overlay = errorOverlay.Get();
    if (!overlay) return;
    overlay->SetActive(true);
    errorMessage = message;
    if (Text* label = errorMessageText.Get()) label->text = message;
    // The timer of an earlier message would cut the new one short: with messages at 0 s and 1.5 s,
    // the old timer would hide the second at 2 s, while a restarted one lasts until 3.5 s.
    if (autoHideCoroutine) StopRoutine(autoHideCoroutine);
    autoHideCoroutine = StartRoutine(AutoHideErrorOverlay());
}

Routine AdsManager::AutoHideErrorOverlay() {
    co_await WaitSeconds(kErrorOverlaySeconds);
    // Cleared first, so the next ShowErrorOverlay does not try to stop a routine that has run its
    // course.
    autoHideCoroutine = {};
    HideErrorOverlay();
}

// Only hides: the failure that opened the overlay has already been reported to its
// request, and whatever request came since is none of the overlay's business.
void AdsManager::HideErrorOverlay() {
    if (auto* overlay = errorOverlay.Get()) overlay->SetActive(false);
}

void AdsManager::Inspect(PropertyVisitor& v) {
    // The SDK key and the ad unit ids are left out of this list; keep them out when adding
    // properties.
    v("isInitialized", isInitialized);
    v("disableAds", disableAds);
    v("isShowingAd", isShowingAd);
    v("currentAdType", AdPlacementTypeName(currentAdType));
    v("areGameControlsSuspended", areGameControlsSuspended);
    v("pendingRequests", static_cast<int>(pendingRequests_.size()));
    v("interstitialRetryAttempt", interstitialRetryAttempt);
    v("rewardedRetryAttempt", rewardedRetryAttempt);
    v("currentInterstitialRetries", currentInterstitialRetries);
    v("interstitialRetryDelay", interstitialRetryDelay);
    v("maxInterstitialRetries", maxInterstitialRetries);
    v("errorMessage", errorMessage);
    v("isBannerShown", isBannerShown);
    v("impressionReports", impressionReports);
}

}  // namespace sky
