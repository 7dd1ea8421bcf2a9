/*
 * Runs interstitial requests from two sources: Update polls for a player in an ad zone, and
 * TryShowInterstitial serves direct callers. Both go through StartRequest into the Countdown
 * coroutine, which counts down, hands over to AdsManager and finishes through one shared
 * completion. The cooldown starts in Awake and again after a watched advertisement; a failed or
 * abandoned one leaves it elapsed. isShowingAd covers zone requests only and is cleared by their
 * completion.
 */
#include "monetization/InterstitialAdsManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "finale/PostLevelController.h"
#include "finale/PostLevelWinZone.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace sky {
namespace {

bool AdsUnavailable() {
    const AdsManager* ads = AdsManager::Instance();
    return !ads || ads->IsAdsDisabled();
}

// When started is true the watched argument is ignored. Without an analytics manager the report is
// dropped and the advertisement goes on.
void Report(bool started, bool watched) {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (!analytics) return;
    if (started) analytics->LogAdRequested(ad_placement::kInter);
    else analytics->LogAdOutcome(ad_placement::kInter, watched);
}

}  // namespace

float InterstitialAdsManager::Now() const { return static_cast<float>(world().time.time); }

void InterstitialAdsManager::Awake() {
    if (!RegisterInstance(true)) return;
    // Play begins with a full cooldown: with 60 s and an Awake at 5, the first interstitial is
    // possible at 65.
    lastInterstitialTime = Now();
    ShowCountdown(false);
}

void InterstitialAdsManager::OnDestroy() { ReleaseInstance(); }

bool InterstitialAdsManager::CanShowInterstitial() const {
    return interstitialCooldown <= Now() - lastInterstitialTime;
}

float InterstitialAdsManager::GetTimeUntilNextAd() const {
    // With a cooldown of 60 started at 100, time 130 leaves 30; at 170 the result would be -10 and
    // is clamped to 0.
    const float left = interstitialCooldown - (Now() - lastInterstitialTime);
    return left > 0 ? left : 0;
}

void InterstitialAdsManager::UpdateLastInterstitialTime() { lastInterstitialTime = Now(); }

void InterstitialAdsManager::SetPlayerInAdZone(bool inZone) {
    isPlayerInAdZone = inZone;
    // Each call with true restarts the entry delay, even if the player was already inside. Leaving
    // keeps the old time, which is unused until the next entry.
    if (inZone) enteredZoneTime = Now();
}

bool InterstitialAdsManager::IsPlayBusy() const {
    const UISystem* ui = world().GetSystem<UISystem>();
    if (ui && ui->shownModal()) return true;
    if (world().FindObjectOfType<PostLevelController>()) return true;  // active only: the fall is on
    for (const PostLevelWinZone* zone : world().FindObjectsOfType<PostLevelWinZone>())
        if (zone->adInProgress) return true;
    return false;
}

void InterstitialAdsManager::Update() {
    if (AdsUnavailable()) return;
    if (!isPlayerInAdZone || Now() - lastCheckTime < CHECK_INTERVAL) return;
    // Stamped even when the entry delay then refuses, so the delay is tested only once per
    // interval. After a check at 10.9 and an entry at 11.0, the check near 11.9 is too early and
    // the one near 12.9 passes.
    lastCheckTime = Now();
    if (Now() - enteredZoneTime < ENTRY_DELAY) return;
    // Not null here, since AdsUnavailable() has already returned false in this call.
    const AdsManager* ads = AdsManager::Instance();
    if (!CanShowInterstitial() || isShowingAd || ads->IsShowingAd() || IsPlayBusy()) return;
    // Set before the request starts, so that a request ending at once clears the flag afterwards
    // and cannot leave it stuck.
    isShowingAd = true;
    Ref<InterstitialAdsManager> self(this);
    StartRequest([self] {
        if (InterstitialAdsManager* m = self.Get()) m->OnZoneRequestDone();
    }, true);
}

void InterstitialAdsManager::OnZoneRequestDone() {
    isShowingAd = false;
    // A failed request leaves the cooldown elapsed; restarting the interval keeps the zone from
    // asking again on the very next frame.
    lastCheckTime = Now();
}

void InterstitialAdsManager::TryShowInterstitial(Action onComplete) {
    if (!CanShowInterstitial()) {
        // Runs inside this call, before it returns, whereas a started request may complete frames
        // later. Callers must cope with both.
        if (onComplete) onComplete();
        return;
    }
    StartRequest(std::move(onComplete), false);
}

void InterstitialAdsManager::StartRequest(Action onComplete, bool fromZone) {
    ++requests;
    StartRoutine(Countdown(std::move(onComplete), fromZone));
}

void InterstitialAdsManager::ShowCountdown(bool shown) {
    isCountingDown = shown;
    if (Image* panel = countdownImage.Get()) panel->gameObject().SetActive(shown);
}

// Both parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first co_await.
Routine InterstitialAdsManager::Countdown(Action onComplete, bool fromZone) {
    // One run of the caller's action, whichever way the request ends.
    auto finished = std::make_shared<bool>(false);
    // Copies of this lambda go into both callbacks below. The flag is shared through the pointer,
    // so whichever copy runs first silences the others.
    auto finish = [onComplete, finished] {
        if (*finished) return;
        *finished = true;
        if (onComplete) onComplete();
    };
    if (AdsUnavailable()) {
        finish();
        co_return;
    }
    ShowCountdown(true);
    countdownRemaining = countdownDuration;
    while (countdownRemaining > 0) {
        // Rounding up shows 2 for 1.4 and 1 for 0.3, and never 0, because the loop ends once
        // nothing remains.
        if (Text* label = countdownText.Get())
            label->text = "Ad in: " + std::to_string(static_cast<int>(std::ceil(countdownRemaining)));
        countdownRemaining -= world().time.dt();
        co_await NextFrame();
    }
    countdownRemaining = 0;
    ShowCountdown(false);
    // Looked up afresh because frames have passed: the service may have gone or been disabled
    // during the countdown.
    AdsManager* ads = AdsManager::Instance();
    // A dialog that opened during a zone's countdown keeps the screen; the zone asks again later.
    if (!ads || ads->IsAdsDisabled() || (fromZone && IsPlayBusy())) {
        finish();
        co_return;
    }
    Report(true, false);
    Ref<InterstitialAdsManager> self(this);
    auto watched = [self, finish] {
        Report(false, true);
        // The cooldown restarts before finish(), so the caller's action already sees the new
        // cooldown. The Ref covers this component being gone by then; the report and the action
        // run regardless.
        if (InterstitialAdsManager* m = self.Get()) m->UpdateLastInterstitialTime();
        finish();
    };
    auto failed = [finish] {
        Report(false, false);
        finish();
    };
    RoutineHandle show = StartRoutine(ads->ShowInterstitialAd(watched, failed));
    double waited = 0;
    while (IsRoutineRunning(show)) {
        if (waited >= maxAdWaitSeconds) {
            // Not on screen in time (nothing loaded): give it up rather than keep the player waiting.
            StopRoutine(show);
            // The stopped routine runs no further, so its retry count is cleared from here before
            // the next request.
            if (AdsManager* m = AdsManager::Instance()) m->currentInterstitialRetries = 0;
            ++givenUp;
            Log::Warning("InterstitialAdsManager: межстраничная реклама не готова, продолжаем без неё");
            failed();
            co_return;
        }
        co_await NextFrame();
        // Real time, so slowed or paused game time cannot stretch the limit.
        waited += world().time.unscaledDeltaTime;
    }
}

void InterstitialAdsManager::Inspect(PropertyVisitor& v) {
    v("interstitialCooldown", interstitialCooldown);
    v("countdownDuration", countdownDuration);
    v("lastInterstitialTime", lastInterstitialTime);
    v("isShowingAd", isShowingAd);
    v("isPlayerInAdZone", isPlayerInAdZone);
    v("isCountingDown", isCountingDown);
    v("countdownRemaining", countdownRemaining);
    v("timeUntilNextAd", GetTimeUntilNextAd());
}

}  // namespace sky
