#include "progression/ClimbingBonusController.h"

#include <memory>

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* obj = g.Get()) obj->SetActive(active);
}

void ReportAdOutcome(bool watched) {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevClimbing, watched);
}

}  // namespace

void ClimbingBonusController::Start() {
    if (!climbingTeleportLocation) Log::Error("ClimbingBonusController: climbingTeleportLocation не назначен!");
    if (!adOverlay || !confirmationOverlay || !yesButton || !noButton || !confirmationText) {
        Log::Error("ClimbingBonusController: Не все ссылки назначены!");
        return;
    }
    ready_ = true;
    adOverlay->SetActive(false);
    confirmationOverlay->SetActive(false);
}

void ClimbingBonusController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || adInProgress || !ready_) return;
    currentInteractionCoroutine = StartRoutine(InteractionRoutine());
}

void ClimbingBonusController::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) CloseInteraction();
}

Routine ClimbingBonusController::InteractionRoutine() {
    adInProgress = true;
    SetActive(mainGameCanvas, false);
    if (Text* label = confirmationText.Get()) label->text = kQuestion;
    Ref<ClimbingBonusController> self(this);
    if (Button* yes = yesButton.Get()) yesToken_ = yes->onClick.AddListener([self] {
            if (auto* offer = self.Get()) offer->OnYesButtonClicked();
        });
    if (Button* no = noButton.Get()) noToken_ = no->onClick.AddListener([self] {
            if (auto* offer = self.Get()) offer->OnNoButtonClicked();
        });
    SetActive(confirmationOverlay, true);
    Ref<GameObject> overlay = confirmationOverlay;
    auto panelClosed = WaitUntil([overlay] { return !overlay || !overlay->activeSelf(); });
    co_await panelClosed;
    RemoveButtonActions();
    currentInteractionCoroutine = {};
    adInProgress = false;
}

void ClimbingBonusController::CloseInteraction() {
    if (!adInProgress || !currentInteractionCoroutine) return;
    StopRoutine(currentInteractionCoroutine);
    currentInteractionCoroutine = {};
    adInProgress = false;
    RemoveButtonActions();
    SetActive(confirmationOverlay, false);
    SetActive(adOverlay, false);
    SetActive(mainGameCanvas, true);
}

void ClimbingBonusController::RemoveButtonActions() {
    if (Button* b = yesButton.Get()) b->onClick.RemoveListener(yesToken_);
    if (Button* b = noButton.Get()) b->onClick.RemoveListener(noToken_);
    yesToken_ = {};
    noToken_ = {};
}

void ClimbingBonusController::OnYesButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogClimbingReward(true, gameObject().name);
    SetActive(confirmationOverlay, false);
    StartRoutine(ShowRewardedAdRoutine(true));
}

void ClimbingBonusController::OnNoButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogClimbingReward(false, gameObject().name);
    SetActive(confirmationOverlay, false);
    StartRoutine(ShowRewardedAdRoutine(false));
}

Routine ClimbingBonusController::ShowRewardedAdRoutine(bool teleport) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("ClimbingBonusController: AdsManager не найден!");
        // Nothing else would ever bring the HUD back.
        SetActive(mainGameCanvas, true);
        co_return;
    }
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(ad_placement::kRevClimbing);
    // The service may report twice, and after this offer is gone: each outcome counts once.
    auto handled = std::make_shared<bool>(false);
    Ref<ClimbingBonusController> self(this);
    Ref<GameObject> hud = mainGameCanvas;
    auto onComplete = [handled, self, hud, teleport] {
        if (*handled) return;
        *handled = true;
        ReportAdOutcome(true);
        SetActive(hud, true);
        ClimbingBonusController* offer = self.Get();
        if (!teleport || !offer) return;
        offer->TeleportPlayer();
        if (offer->oneTimeBonus) offer->world().Destroy(&offer->gameObject());
    };
    auto onFail = [handled, self, hud] {
        if (*handled) return;
        *handled = true;
        Log::Error("ClimbingBonusController: Ошибка показа рекламы (failed)");
        ReportAdOutcome(false);
        SetActive(hud, true);
        if (ClimbingBonusController* offer = self.Get()) offer->adInProgress = false;
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
}

void ClimbingBonusController::TeleportPlayer() {
    GameObject* point = climbingTeleportLocation.Get();
    if (!point) {
        Log::Error("ClimbingBonusController: climbingTeleportLocation не назначен!");
        return;
    }
    GameObject* player = world().FindWithTag("Player");
    if (!player) return;
    const Vec3 to = point->transform().position();
    if (auto* cc = player->GetComponent<CharacterController>()) {
        cc->SetEnabled(false);
        player->transform().SetPosition(to);
        cc->SetEnabled(true);
    } else {
        player->transform().SetPosition(to);
    }
}

void ClimbingBonusController::Inspect(PropertyVisitor& v) {
    v("oneTimeBonus", oneTimeBonus);
    v("adInProgress", adInProgress);
    v("climbingTeleportLocation", climbingTeleportLocation ? climbingTeleportLocation->name : std::string());
}

}  // namespace sky
