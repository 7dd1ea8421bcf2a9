#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class Button;
class GameObject;

// Where the death flow stands.
enum class DeathPhase {
    Idle,        // no death being handled
    Handling,    // controls off, waiting out the pre-delay
    Overlay,     // death overlay shown, the choice not offered yet
    Choice,      // the confirmation is offered
    Respawning,  // a choice was made; waiting for its advertisement or interstitial
};
const char* DeathPhaseName(DeathPhase phase);

// Handles the player's death: stops the player, shows the death overlay, then offers
// to skip ahead to the next save point for a rewarded advertisement, or to respawn at
// the checkpoint (after a delay, possibly behind an interstitial). Without a checkpoint
// a death is ignored.
//
// Every death gets a serial number, and the actions it hands out (advertisement and
// interstitial callbacks, the safety respawn) act only for that death and only once:
// a late or repeated failure never moves a player who has already respawned or died
// again. Every way out of the flow returns the controls and clears the bots' capture
// flag, so no exit leaves the bots or the load points waiting.
class GameDeathController : public Component, public SingleInstance<GameDeathController> {
public:
    // After a yes, how long the death overlay may stay before the player is respawned anyway.
    static constexpr double kAdSafetySeconds = 0.2;

    float preLoadDelay = 0;
    float confirmationDelay = 0.1f;
    float noButtonDelaySeconds = 2;
    Ref<GameObject> deathOverlay;
    Ref<GameObject> confirmationOverlay;
    Ref<Button> yesButton;
    Ref<Button> noButton;
    bool isProcessingDeath = false;
    bool hasShownAd = false;

    void HandlePlayerDeath(bool skipPreDelay = false, bool skipOverlay = false);
    void CompleteDeathProcess(bool skipOverlay = false);
    void OnYesButtonClick();
    void OnNoButtonClick();
    void ReturnPlayerControl();
    void SetDeathOverlayVisible(bool visible);

    // The two actions the current death hands to the rewarded advertisement. Each acts
    // at most once, and never after a newer death began; a failure is void once the
    // player has respawned.
    struct AdActions {
        std::function<void()> onComplete;
        std::function<void()> onFail;
    };
    AdActions RewardedAdActions();

    DeathPhase phase() const { return phase_; }
    // Deaths handled since creation; the serial of the current or last one.
    uint64_t deathCount() const { return deathSerial_; }
    // A rewarded advertisement asked for by the current death has not answered yet.
    bool isAwaitingAdvertisement() const { return adSerial_ == deathSerial_ && adSerial_ != 0; }

    void Awake() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine PreDelay(bool skipOverlay);
    Routine ShowConfirmation(double delay, uint64_t serial);
    Routine ShowNoButtonLater(uint64_t serial);
    Routine SafetyRespawn(uint64_t serial);
    void ReportDeath();
    // Leaves the flow from an early exit: nothing was switched off yet.
    void AbandonDeath();
    void RespawnAtCheckpoint();
    void OnRewardedCompleted(uint64_t serial);
    void OnRespawnAction(uint64_t serial);
    bool HasCheckpoint() const;
    static bool IsShown(const Ref<GameObject>& g);
    static void Show(const Ref<GameObject>& g, bool visible);

    DeathPhase phase_ = DeathPhase::Idle;
    uint64_t deathSerial_ = 0;
    // The last death that has respawned (control returned): its later actions are void.
    uint64_t resolvedSerial_ = 0;
    // The death whose rewarded advertisement is out, and the last one it completed for.
    uint64_t adSerial_ = 0;
    uint64_t completedSerial_ = 0;
};

}  // namespace sky
