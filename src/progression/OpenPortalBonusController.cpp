#include "progression/OpenPortalBonusController.h"

#include <memory>

#include "audio/AudioManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/PortalController.h"

namespace sky {
namespace {

// A player placed inside the offer by the scene load never sees it.
constexpr double kLoadGraceSeconds = 0.1;

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* obj = g.Get()) obj->SetActive(active);
}

void ReportAdOutcome(bool watched) {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevPortal, watched);
}

}  // namespace

void OpenPortalBonusController::Start() { StartRoutine(SetUpNextFrame()); }

Routine OpenPortalBonusController::SetUpNextFrame() {
    co_await NextFrame();
    PortalController* portal = targetPortal.Get();
    if (!portal) {
        Log::Error("OpenPortalBonusController: targetPortal не назначен!");
        co_return;
    }
    Ref<OpenPortalBonusController> self(this);
    portalToken_ = portal->OnPortalStateChanged.Subscribe([self](bool open) {
        if (auto* offer = self.Get()) offer->gameObject().SetActive(!open);
    });
    subscribedPortal_ = portal;
    if (!adOverlay || !confirmationOverlay || !yesButton || !noButton || !confirmationText) {
        Log::Error("OpenPortalBonusController: Не все ссылки UI назначены!");
    } else {
        adOverlay->SetActive(false);
        confirmationOverlay->SetActive(false);
    }
    // Last: hiding the offer's own object ends this routine.
    gameObject().SetActive(!portal->isOpen());
}

void OpenPortalBonusController::OnDisable() {
    // An offer that disappears (its portal opened) takes its panel with it.
    CloseInteraction();
}

void OpenPortalBonusController::OnDestroy() {
    if (PortalController* portal = subscribedPortal_.Get()) portal->OnPortalStateChanged.Unsubscribe(portalToken_);
}

void OpenPortalBonusController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (world().time.timeSinceLevelLoad < kLoadGraceSeconds) {
        world().Destroy(&gameObject());
        return;
    }
    if (adInProgress) return;
    if (!confirmationOverlay || !yesButton || !noButton || !confirmationText) return;
    currentInteractionCoroutine = StartRoutine(InteractionRoutine());
}

void OpenPortalBonusController::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) CloseInteraction();
}

Routine OpenPortalBonusController::InteractionRoutine() {
    adInProgress = true;
    SetActive(mainGameCanvas, false);
    if (Text* label = confirmationText.Get()) label->text = kQuestion;
    Ref<OpenPortalBonusController> self(this);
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

void OpenPortalBonusController::CloseInteraction() {
    if (!adInProgress) return;
    StopRoutine(currentInteractionCoroutine);
    currentInteractionCoroutine = {};
    adInProgress = false;
    RemoveButtonActions();
    SetActive(confirmationOverlay, false);
    SetActive(adOverlay, false);
    ShowHud();
}

void OpenPortalBonusController::RemoveButtonActions() {
    if (Button* b = yesButton.Get()) b->onClick.RemoveListener(yesToken_);
    if (Button* b = noButton.Get()) b->onClick.RemoveListener(noToken_);
    yesToken_ = {};
    noToken_ = {};
}

void OpenPortalBonusController::ShowHud() { SetActive(mainGameCanvas, true); }

void OpenPortalBonusController::OnNoButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->LogPortalOpenReward(false, targetPortal ? targetPortal->portalName : "");
    SetActive(confirmationOverlay, false);
    ShowHud();
}

void OpenPortalBonusController::OnYesButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->LogPortalOpenReward(true, targetPortal ? targetPortal->portalName : "");
    SetActive(confirmationOverlay, false);
    StartRoutine(ShowRewardedAdRoutine());
}

Routine OpenPortalBonusController::ShowRewardedAdRoutine() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("OpenPortalBonusController: AdsManager не найден!");
        // Nothing will show the HUD again otherwise.
        ShowHud();
        co_return;
    }
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(ad_placement::kRevPortal);
    // The actions may run after this offer is gone; the reward still opens the portal.
    auto handled = std::make_shared<bool>(false);
    Ref<OpenPortalBonusController> self(this);
    Ref<PortalController> portal = targetPortal;
    Ref<GameObject> hud = mainGameCanvas;
    bool destroyAfter = oneTimeBonus;
    auto onComplete = [handled, self, portal, hud, destroyAfter] {
        if (*handled) return;
        *handled = true;
        if (auto* audio = AudioManager::Instance()) audio->PlayUISound("OpenPortalRewardBonus");
        ReportAdOutcome(true);
        SetActive(hud, true);
        if (OpenPortalBonusController* offer = self.Get()) {
            offer->OpenPortal();
            if (destroyAfter) offer->world().Destroy(&offer->gameObject());
        } else if (PortalController* p = portal.Get()) {
            p->OpenPortalByReward();
        }
    };
    auto onFail = [handled, hud] {
        if (*handled) return;
        *handled = true;
        Log::Error("OpenPortalBonusController: Ошибка показа рекламы (failed)");
        ReportAdOutcome(false);
        SetActive(hud, true);
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
}

void OpenPortalBonusController::OpenPortal() {
    PortalController* portal = targetPortal.Get();
    if (!portal) {
        Log::Error("OpenPortalBonusController: targetPortal не назначен!");
        return;
    }
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
    portal->OpenPortalByReward();
    gameObject().SetActive(false);
}

void OpenPortalBonusController::Inspect(PropertyVisitor& v) {
    v("oneTimeBonus", oneTimeBonus);
    v("adInProgress", adInProgress);
    v("targetPortal", targetPortal ? targetPortal->portalName : std::string());
}

}  // namespace sky
