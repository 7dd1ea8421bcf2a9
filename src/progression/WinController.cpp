#include "progression/WinController.h"

#include <memory>
#include <string>

#include "bots/BotController.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"
#include "progression/WinZoneSteps.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

constexpr const char* kPrefix = "WinController";

// The win's own save was taken before the offer was answered, with the height the
// player may lose: the answer is saved too, so a relaunch does not give it back.
void GiveControlsBack() {
    if (auto* save = GameSaveManager::Instance()) save->SaveGame();
    if (auto* input = PlayerInputManager::Instance()) {
        input->EnablePlayerControls();
        input->ResetJoystickAndCamera();
    }
}

void ResetJumpHeight() {
    if (auto* gm = GameManager::Instance()) gm->ResetMaxJumpHeight();
}

void ReportAdOutcome(bool watched) {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevWins, watched);
}

// The two actions of one advertisement request. They share one guard: the first of them
// to run decides, and any later call of either (the ads service may report a failure
// twice) does nothing. They hold no reference to the zone, which may be gone by then.
struct KeepHeightOutcome {
    Ref<GameObject> mainGameCanvas;
    bool keepHeight = true;
    bool handled = false;

    void Completed() {
        if (handled) return;
        handled = true;
        Log::Info("WinController: Успешный просмотр rewarded рекламы (watched)");
        ReportAdOutcome(true);
        if (GameObject* canvas = mainGameCanvas.Get()) canvas->SetActive(true);
        if (keepHeight) {
            Log::Info("WinController: Сохраняем текущую высоту прыжка");
        } else {
            Log::Info("WinController: Сброс текущей высоты прыжка");
            ResetJumpHeight();
        }
        GiveControlsBack();
    }
    void Failed() {
        if (handled) return;
        handled = true;
        Log::Error("WinController: Ошибка показа rewarded рекламы (failed)");
        ReportAdOutcome(false);
        if (GameObject* canvas = mainGameCanvas.Get()) canvas->SetActive(true);
        ResetJumpHeight();
        GiveControlsBack();
    }
};

}  // namespace

void WinController::Start() {
    if (!teleportLocation) Log::Error("WinController: teleportLocation не назначен!");
    if (!confirmationOverlay || !yesButton || !noButton || !confirmationText) {
        Log::Error("WinController: Не все ссылки UI назначены!");
        return;
    }
    if (!mainGameCanvas) {
        Log::Error("WinController: mainGameCanvas не назначен!");
        return;
    }
    if (!winValueText) {
        Log::Error("WinController: winValueText не назначен!");
        return;
    }
    winValueText->text = std::to_string(winValue);
    confirmationOverlay->SetActive(false);
    ready_ = true;
}

void WinController::OnTriggerEnter(Collider& other) {
    if (!ready_) return;
    GameObject& entering = other.gameObject();
    if (entering.CompareTag("Player")) {
        if (!adInProgress) StartRoutine(WinRoutine(Ref<GameObject>(&entering)));
    } else if (entering.CompareTag("Bot")) {
        HandleBot(entering);
    }
    winzone::ReportWinsCollected(*this, kPrefix, winValue);
}

void WinController::HandleBot(GameObject& bot) {
    auto* controller = bot.GetComponent<BotController>();
    if (!controller) {
        Log::Error("WinController: Объект с тегом 'Bot' не содержит компонента BotController.");
        return;
    }
    controller->botWins += winValue;
    TeleportToLocation(bot);
    if (oneTimeWin) world().Destroy(&gameObject());
}

Routine WinController::WinRoutine(Ref<GameObject> player) {
    adInProgress = true;
    GameManager* gm = GameManager::Instance();
    // Sent back first, so the save the win writes holds the teleport point and not
    // the roof: a relaunch must not land the player in the zone for a free win.
    if (GameObject* p = player.Get()) TeleportToLocation(*p);
    if (gm) gm->ApplyWinBonus(winValue);
    winzone::PlayWinAnimation(world(), kPrefix, winAnimationUIPrefab, mainGameCanvas.Get());
    if (auto* input = PlayerInputManager::Instance()) {
        input->DisablePlayerControls();
        input->ResetJoystickAndCamera();
    }
    // The height on offer is the one reached before this win.
    if (Text* label = confirmationText.Get(); label && gm)
        label->text = "<color=#00FF00>" + text::FixedFloat(gm->MaxJumpHeight / 100.0f, 1) + "m";
    Ref<WinController> self(this);
    if (Button* yes = yesButton.Get()) yesToken_ = yes->onClick.AddListener([self] {
            if (WinController* z = self.Get()) z->OnYesButtonClicked();
        });
    if (Button* no = noButton.Get()) noToken_ = no->onClick.AddListener([self] {
            if (WinController* z = self.Get()) z->OnNoButtonClicked();
        });
    if (GameObject* overlay = confirmationOverlay.Get()) overlay->SetActive(true);
    Log::Info("WinController: Отображено подтверждение сохранения высоты.");

    Ref<GameObject> overlay = confirmationOverlay;
    auto panelClosed = WaitUntil([overlay] { return !overlay || !overlay->activeSelf(); });
    co_await panelClosed;

    RemoveButtonActions();
    adInProgress = false;
    if (oneTimeWin) world().Destroy(&gameObject());
}

void WinController::RemoveButtonActions() {
    if (Button* b = yesButton.Get()) b->onClick.RemoveListener(yesToken_);
    if (Button* b = noButton.Get()) b->onClick.RemoveListener(noToken_);
    yesToken_ = {};
    noToken_ = {};
}

void WinController::OnNoButtonClicked() {
    if (GameObject* overlay = confirmationOverlay.Get()) overlay->SetActive(false);
    ResetJumpHeight();
    GiveControlsBack();
}

void WinController::OnYesButtonClicked() {
    if (GameObject* overlay = confirmationOverlay.Get()) overlay->SetActive(false);
    StartRoutine(ShowRewardedAdRoutine(true));
}

Routine WinController::ShowRewardedAdRoutine(bool keepHeight) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("WinController: AdsManager не найден!");
        ResetJumpHeight();
        GiveControlsBack();
        co_return;
    }
    Log::Info("WinController: Начало показа rewarded рекламы (start)");
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(ad_placement::kRevWins);
    auto outcome = std::make_shared<KeepHeightOutcome>();
    outcome->mainGameCanvas = mainGameCanvas;
    outcome->keepHeight = keepHeight;
    // The request runs to the SDK's show call at once; its actions are kept by the ads
    // service and run whenever it reports, even after this zone is gone. Built before the
    // co_await: temporaries inside a co_await expression are not safe with our compiler.
    Routine request = ads->ShowRewardedAd([outcome] { outcome->Completed(); }, [outcome] { outcome->Failed(); });
    co_await std::move(request);
}

void WinController::TeleportToLocation(GameObject& target) {
    GameObject* point = teleportLocation.Get();
    if (!point) {
        Log::Error("WinController: teleportLocation не назначен!");
        return;
    }
    Vec3 to = point->transform().position();
    if (auto* controller = target.GetComponent<CharacterController>()) {
        // Off while it moves, so it lands at the point instead of sweeping towards it.
        controller->SetEnabled(false);
        target.transform().SetPosition(to);
        controller->SetEnabled(true);
    } else {
        target.transform().SetPosition(to);
    }
}

void WinController::Inspect(PropertyVisitor& v) {
    v("oneTimeWin", oneTimeWin);
    v("winValue", winValue);
    v("adInProgress", adInProgress);
    v("isReady", ready_);
}

}  // namespace sky
