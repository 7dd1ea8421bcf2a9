#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class Image;
class Text;

// Decides when an interstitial may interrupt play: a player standing in an ad zone
// for a second, or a caller at a natural break (declining to continue after a death,
// opening the pet shop). All of them share one cooldown, and each is announced by a
// short "Ad in: N" countdown before the ads service shows it.
//
// The player always gets control back promptly: an interstitial that is not on
// screen within maxAdWaitSeconds of its countdown's end is given up as failed,
// rather than held until the ads service's readiness waits (minutes) run out.
// An ad zone never interrupts a dialog on screen or the finale.
class InterstitialAdsManager : public Component, public SingleInstance<InterstitialAdsManager> {
public:
    using Action = std::function<void()>;
    static constexpr float ENTRY_DELAY = 1.0f;     // s inside a zone before it may trigger
    static constexpr float CHECK_INTERVAL = 1.0f;  // s between zone checks

    float interstitialCooldown = 60;  // s of game time between the starts of two requests
    float countdownDuration = 2;      // s, scaled
    float maxAdWaitSeconds = 1;       // s of real time an interstitial may take to come on screen
    Ref<Image> countdownImage;        // the countdown panel
    Ref<Text> countdownText;

    // ---- run-time state
    float lastInterstitialTime = 0;  // game time the cooldown started
    bool isShowingAd = false;        // a zone's interstitial is in progress
    bool isPlayerInAdZone = false;
    float enteredZoneTime = 0;
    float lastCheckTime = 0;
    bool isCountingDown = false;
    float countdownRemaining = 0;  // s
    int requests = 0;              // countdowns started
    int givenUp = 0;               // interstitials that did not come on screen in time

    // Starts the countdown when the cooldown has elapsed, else runs onComplete at once.
    // onComplete runs once in every outcome: watched, failed, or ads unavailable.
    void TryShowInterstitial(Action onComplete = {});
    bool CanShowInterstitial() const;
    float GetTimeUntilNextAd() const;
    void UpdateLastInterstitialTime();
    void SetPlayerInAdZone(bool inZone);
    // A dialog on screen or the finale under way: no ad zone interrupts either.
    bool IsPlayBusy() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine Countdown(Action onComplete, bool fromZone);
    void StartRequest(Action onComplete, bool fromZone);
    void ShowCountdown(bool shown);
    void OnZoneRequestDone();
    float Now() const;
};

}  // namespace sky
