/*
 * Runs the player's death as a chain of timed steps: HandlePlayerDeath stops the player,
 * CompleteDeathProcess shows the overlay, ShowConfirmation offers the buttons, and a choice leads
 * to a respawn or a skip ahead. The confirmation, the advertisement callbacks and the safety
 * respawn carry the serial of their death and compare it with the current state before acting, so
 * leftovers of an earlier death do nothing. Two exits close a death: AbandonDeath before the
 * controls are taken, ReturnPlayerControl otherwise. Both mark the serial as resolved and clear
 * the bots' loading flag.
 */
#include "save/GameDeathController.h"

#include <exception>
#include <string>

#include "bots/BotBehavior.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/InterstitialAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"

namespace sky {

const char* DeathPhaseName(DeathPhase phase) {
    switch (phase) {
        case DeathPhase::Idle: return "idle";
        case DeathPhase::Handling: return "handling";
        case DeathPhase::Overlay: return "overlay";
        case DeathPhase::Choice: return "choice";
        case DeathPhase::Respawning: return "respawning";
    }
    // Reached only for a value that is no enumerator, such as one cast from an integer.
    return "idle";
}

bool GameDeathController::IsShown(const Ref<GameObject>& g) {
    // Its own flag: the HUD canvas above may be hidden for a while without ending the death.
    GameObject* o = g.Get();
    return o && o->activeSelf();
}

void GameDeathController::Show(const Ref<GameObject>& g, bool visible) {
    if (GameObject* o = g.Get()) o->SetActive(visible);
}

void GameDeathController::Awake() {
    // A false result ends Awake before the panels are touched, so this component does not hide
    // overlays the registered one may be showing.
    if (!RegisterInstance(true)) return;
    Show(deathOverlay, false);
    Show(confirmationOverlay, false);
}

void GameDeathController::OnDestroy() {
    // Destroyed mid-flow (a restart): nothing will return the flag otherwise.
    if (isProcessingDeath) BotBehavior::ResetLoadingCheckpointFlag();
}

void GameDeathController::SetDeathOverlayVisible(bool visible) { Show(deathOverlay, visible); }

bool GameDeathController::HasCheckpoint() const {
    // Falls back to asking the storage directly, so the answer does not depend on a save manager
    // being present.
    if (GameSaveManager* manager = GameSaveManager::Instance()) return manager->HasCheckpointFile();
    Storage* storage = world().GetSystem<Storage>();
    return storage && storage->Exists(GameSaveManager::kCheckpointFileName);
}

// ---------------------------------------------------------------- the death

void GameDeathController::HandlePlayerDeath(bool skipPreDelay, bool skipOverlay) {
    // Re-entry guard: the flag stays true until one of the two exits, so a second hit under the
    // overlay neither reports another death nor restarts the timers.
    if (isProcessingDeath) {
        Log::Info("[GameDeathController] Процесс обработки смерти уже активен, пропускаем");
        return;
    }
    isProcessingDeath = true;
    hasShownAd = false;
    // The first death gets 1, which leaves 0 free to mean "none" in adSerial_. If death 4 begins
    // while an advertisement of death 3 is out, that callback still holds 3, finds 4 here and is
    // dropped.
    ++deathSerial_;
    phase_ = DeathPhase::Handling;
    try {
        ReportDeath();
        // Ends waits left by an earlier death before this one starts its own. PreDelay carries no
        // serial, so this stop is what keeps an old one from completing a new death.
        StopAllRoutines();
        GameManager* gm = GameManager::Instance();
        PlayerController* player = gm ? gm->playerController.Get() : nullptr;
        if (!player) {
            Log::Error("[GameDeathController] Невозможно обработать смерть - GameManager или playerController не найдены!");
            AbandonDeath();
            return;
        }
        // Checked before the player is stopped, so a death without a checkpoint leaves the
        // controls as they were.
        if (!HasCheckpoint()) {
            Log::Warning("[GameDeathController] Файл чекпоинта не найден");
            AbandonDeath();
            return;
        }
        player->ForceImmediateStop();
        player->ResetVerticalVelocity();
        if (PlayerInputManager* input = PlayerInputManager::Instance()) {
            input->DisablePlayerControls();
            input->ResetJoystickAndCamera();
        }
        // With the default delay of 0 the overlay follows in the same call. GameLoadPoint passes
        // true for skipPreDelay and gets the same whatever the delay.
        if (preLoadDelay > 0 && !skipPreDelay)
            StartRoutine(PreDelay(skipOverlay));
        else
            CompleteDeathProcess(skipOverlay);
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameDeathController] Ошибка при обработке смерти: ") + e.what());
        // The exception may have come after the controls were disabled, so this takes the full
        // exit and not AbandonDeath.
        ReturnPlayerControl();
    }
}

void GameDeathController::ReportDeath() {
    GameSaveManager* manager = GameSaveManager::Instance();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!manager || !analytics || !gm || !manager->HasCheckpointFile()) return;
    std::string name = "Unknown";
    // Caught here so that a failed read costs only the name: the death is still logged as
    // "Unknown" and the flow goes on.
    try {
        // This call moves a checkpoint that does not parse aside. HandlePlayerDeath looks for the
        // file afterwards, so once moved it counts as no checkpoint and the death is abandoned.
        std::optional<SimpleCheckpointData> checkpoint = manager->GetCurrentCheckpoint();
        if (checkpoint && !checkpoint->saveCubeName.empty()) name = checkpoint->saveCubeName;
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameDeathController] Ошибка при получении имени SaveCube: ") + e.what());
    }
    PlayerController* player = gm->playerController.Get();
    analytics->LogPlayerDeath(name, player ? player->transform().position() : Vec3(0));
}

void GameDeathController::AbandonDeath() {
    isProcessingDeath = false;
    hasShownAd = false;
    phase_ = DeathPhase::Idle;
    resolvedSerial_ = deathSerial_;
    // A capture set the flag before handing the death over; it must not outlive the death.
    BotBehavior::ResetLoadingCheckpointFlag();
}

Routine GameDeathController::PreDelay(bool skipOverlay) {
    co_await WaitRealSeconds(preLoadDelay);
    CompleteDeathProcess(skipOverlay);
}

void GameDeathController::CompleteDeathProcess(bool skipOverlay) {
    try {
        // The overlay path only starts the timer for the choice and leaves the death open; the
        // path below respawns and closes it at once.
        if (!skipOverlay && deathOverlay) {
            Show(deathOverlay, true);
            phase_ = DeathPhase::Overlay;
            StartRoutine(ShowConfirmation(confirmationDelay, deathSerial_));
            return;
        }
        // Without an overlay nobody could ever choose: respawn rather than leave the
        // player standing without controls.
        if (!skipOverlay) Log::Error("[GameDeathController] deathOverlay не назначен! Возрождение на чекпоинте без выбора");
        // The move comes before the controls return, so the player does not get to steer from the
        // place of death.
        RespawnAtCheckpoint();
        ReturnPlayerControl();
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameDeathController] Ошибка при завершении процесса смерти: ") + e.what());
        // Needed after a failed respawn too: with isProcessingDeath left true, later deaths would
        // be skipped.
        ReturnPlayerControl();
    }
}

// ---------------------------------------------------------------- the choice

Routine GameDeathController::ShowConfirmation(double delay, uint64_t serial) {
    co_await WaitRealSeconds(delay);
    // The death may have ended or been replaced during the wait. With deathSerial_ at 5, a routine
    // started for 4 stops on the first test; one for 5 stops on the second once an exit has stored
    // 5 in resolvedSerial_.
    if (serial != deathSerial_ || resolvedSerial_ == serial) co_return;
    GameObject* panel = confirmationOverlay.Get();
    // One button is enough to go on. Without a panel or with neither button the player could not
    // answer, so the checkpoint is taken for them.
    if (!panel || (!yesButton && !noButton)) {
        Log::Error("[GameDeathController] confirmationOverlay не назначен! Возрождение на чекпоинте без выбора");
        RespawnAtCheckpoint();
        ReturnPlayerControl();
        co_return;
    }
    panel->SetActive(true);
    phase_ = DeathPhase::Choice;
    // The listeners hold a Ref and not a raw this, so a click after the controller is gone finds
    // null and does nothing.
    Ref<GameDeathController> self(this);
    if (Button* yes = yesButton.Get()) {
        // The panel is set up again for each death; without this, listeners would pile up and one
        // click would run the handler several times.
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener([self] {
            if (GameDeathController* c = self.Get()) c->OnYesButtonClick();
        });
    }
    if (Button* no = noButton.Get()) {
        // Hidden until ShowNoButtonLater reveals it, which takes 2 seconds by default.
        no->gameObject().SetActive(false);
        no->onClick.RemoveAllListeners();
        no->onClick.AddListener([self] {
            if (GameDeathController* c = self.Get()) c->OnNoButtonClick();
        });
        StartRoutine(ShowNoButtonLater(deathSerial_));
    }
}

Routine GameDeathController::ShowNoButtonLater(uint64_t serial) {
    co_await WaitRealSeconds(noButtonDelaySeconds);
    Button* no = noButton.Get();
    // Both tests count: the panel may have closed because a choice was made, or be open for a
    // newer death whose own delay has to run out first.
    if (no && serial == deathSerial_ && IsShown(confirmationOverlay)) no->gameObject().SetActive(true);
}

void GameDeathController::OnYesButtonClick() {
    // hasShownAd is set by either button, with or without an advertisement, so it really marks
    // that a choice was made. Once the death closes it is cleared, and isProcessingDeath blocks
    // further clicks.
    if (hasShownAd || !isProcessingDeath) return;
    hasShownAd = true;
    Show(confirmationOverlay, false);
    phase_ = DeathPhase::Respawning;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        RespawnAtCheckpoint();
        ReturnPlayerControl();
        return;
    }
    const uint64_t serial = deathSerial_;
    // Stored before the advertisement is started, because an answer may come during that call and
    // must find its own serial here to clear it.
    adSerial_ = serial;
    AdActions actions = RewardedAdActions();
    StartRoutine(ads->ShowRewardedAd(std::move(actions.onComplete), std::move(actions.onFail)));
    // If the answer has already closed the death, no safety timer is started.
    if (resolvedSerial_ != serial) StartRoutine(SafetyRespawn(serial));
}

GameDeathController::AdActions GameDeathController::RewardedAdActions() {
    const uint64_t serial = deathSerial_;
    Ref<GameDeathController> self(this);
    AdActions actions;
    actions.onComplete = [self, serial] {
        if (GameDeathController* c = self.Get()) c->OnRewardedCompleted(serial);
    };
    actions.onFail = [self, serial] {
        GameDeathController* c = self.Get();
        if (!c) return;
        // Compared first, so a late failure for death 3 cannot clear the pending request of death
        // 4.
        if (c->adSerial_ == serial) c->adSerial_ = 0;
        c->OnRespawnAction(serial);
    };
    return actions;
}

Routine GameDeathController::SafetyRespawn(uint64_t serial) {
    co_await WaitRealSeconds(kAdSafetySeconds);
    // ReturnPlayerControl hides the overlay, so one still showing suggests that nothing has ended
    // this death. It may also belong to a newer death; OnRespawnAction sorts that out by serial.
    if (IsShown(deathOverlay)) OnRespawnAction(serial);
}

void GameDeathController::OnNoButtonClick() {
    if (hasShownAd || !isProcessingDeath) return;
    hasShownAd = true;
    Show(confirmationOverlay, false);
    phase_ = DeathPhase::Respawning;
    InterstitialAdsManager* pacing = InterstitialAdsManager::Instance();
    if (!pacing) {
        RespawnAtCheckpoint();
        ReturnPlayerControl();
        return;
    }
    const uint64_t serial = deathSerial_;
    Ref<GameDeathController> self(this);
    // The respawn waits for this callback. A second call finds the serial resolved and does
    // nothing.
    pacing->TryShowInterstitial([self, serial] {
        if (GameDeathController* c = self.Get()) c->OnRespawnAction(serial);
    });
}

// ---------------------------------------------------------------- the way out

void GameDeathController::OnRewardedCompleted(uint64_t serial) {
    if (adSerial_ == serial) adSerial_ = 0;
    if (serial != deathSerial_) {
        Log::Info("[GameDeathController] Награда пришла после новой смерти, пропускаем");
        return;
    }
    // Kept apart from resolvedSerial_ because the reward is still owed after a safety respawn. For
    // death 7 the respawn sets resolvedSerial_ to 7, the reward then finds completedSerial_ below
    // 7 and loads the next checkpoint, and a repeat finds 7 and stops.
    if (completedSerial_ == serial) return;
    completedSerial_ = serial;
    // Watched to the end: skip ahead, also when the safety respawn came first.
    if (GameSaveManager* manager = GameSaveManager::Instance())
        manager->LoadNextCheckpoint();
    else
        Log::Error("[GameDeathController] GameSaveManager не найден, переход к следующему чекпоинту невозможен");
    // False when the safety respawn has already returned the controls. Otherwise this closes the
    // death, which also voids its onFail callback.
    if (isProcessingDeath) ReturnPlayerControl();
}

void GameDeathController::OnRespawnAction(uint64_t serial) {
    // Late, repeated, or for a death that is over: the player has moved on.
    if (serial != deathSerial_ || resolvedSerial_ == serial) return;
    RespawnAtCheckpoint();
    ReturnPlayerControl();
}

void GameDeathController::RespawnAtCheckpoint() {
    if (GameSaveManager* manager = GameSaveManager::Instance())
        manager->LoadCheckpointPosition();
    else
        Log::Error("[GameDeathController] GameSaveManager не найден, возрождение на чекпоинте невозможно");
}

void GameDeathController::ReturnPlayerControl() {
    Show(deathOverlay, false);
    Show(confirmationOverlay, false);
    if (PlayerInputManager* input = PlayerInputManager::Instance()) {
        // Behind a full-screen advertisement the ads service holds the controls and
        // gives them back when it closes.
        AdsManager* ads = AdsManager::Instance();
        if (!ads || !ads->areGameControlsSuspended) {
            input->EnablePlayerControls();
            input->ResetJoystickAndCamera();
        }
    }
    // Reset even when the controls stay suspended above, so the next death can be handled.
    isProcessingDeath = false;
    hasShownAd = false;
    phase_ = DeathPhase::Idle;
    resolvedSerial_ = deathSerial_;
    BotBehavior::ResetLoadingCheckpointFlag();
}

void GameDeathController::Inspect(PropertyVisitor& v) {
    v("phase", DeathPhaseName(phase_));
    v("isProcessingDeath", isProcessingDeath);
    v("hasShownAd", hasShownAd);
    // The serial also counts deaths that were abandoned, for example for lack of a checkpoint.
    v("deathCount", static_cast<long long>(deathSerial_));
    v("awaitingAdvertisement", isAwaitingAdvertisement());
    v("preLoadDelay", preLoadDelay);
    v("confirmationDelay", confirmationDelay);
    v("noButtonDelaySeconds", noButtonDelaySeconds);
}

}  // namespace sky
