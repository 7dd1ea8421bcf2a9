/*
 * Ties a rewarded-advertisement offer to its portal, showing or hiding its own object as the
 * portal closes or opens. A player entering the trigger gets the yes/no panel; No records the
 * refusal and closes it, while Yes starts the advertisement, whose watched callback opens the
 * portal. The subscription is dropped in OnDestroy, not in OnDisable, and that is what lets a
 * hidden offer hear its portal close and come back.
 */
#include "progression/OpenPortalBonusController.h"

#include "audio/AudioManager.h"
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

}  // namespace

void OpenPortalBonusController::Start() { StartRoutine(SetUpNextFrame()); }

Routine OpenPortalBonusController::SetUpNextFrame() {
    co_await NextFrame();
    PortalController* portal = targetPortal.Get();
    if (!portal) {
        Log::Error("OpenPortalBonusController: targetPortal не назначен!");
        co_return;
    }
    // The handler holds a Ref and looks it up at each event, so an event arriving after the offer
    // is gone does nothing.
    Ref<OpenPortalBonusController> self(this);
    portalToken_ = portal->OnPortalStateChanged.Subscribe([self](bool open) {
        if (auto* offer = self.Get()) offer->gameObject().SetActive(!open);
    });
    // Kept apart from targetPortal so that OnDestroy unsubscribes from the portal that issued the
    // token, even if targetPortal was reassigned since.
    subscribedPortal_ = portal;
    if (!panelAssigned()) {
        Log::Error("OpenPortalBonusController: Не все ссылки UI назначены!");
    } else {
        HideOverlays();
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
    // An entry 0.05 s after the load destroys the offer; one at 0.1 s or later goes on to the
    // checks below.
    if (world().time.timeSinceLevelLoad < kLoadGraceSeconds) {
        world().Destroy(&gameObject());
        return;
    }
    if (adInProgress) return;
    if (!confirmationOverlay || !yesButton || !noButton || !confirmationText) return;
    OpenInteraction(kQuestion);
}

void OpenPortalBonusController::OnNoButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->LogPortalOpenReward(false, targetPortal ? targetPortal->portalName : "");
    if (confirmationOverlay) confirmationOverlay->SetActive(false);
    ShowHud();
}

void OpenPortalBonusController::OnYesButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->LogPortalOpenReward(true, targetPortal ? targetPortal->portalName : "");
    if (confirmationOverlay) confirmationOverlay->SetActive(false);
    // The reward may come after this offer is gone; it still opens the portal.
    Ref<OpenPortalBonusController> self(this);
    Ref<PortalController> portal = targetPortal;
    const bool destroyAfter = oneTimeBonus;
    auto onWatched = [self, portal, destroyAfter] {
        if (auto* audio = AudioManager::Instance()) audio->PlayUISound("OpenPortalRewardBonus");
        // A living offer goes through OpenPortal, which also switches off its collider and object;
        // otherwise the portal captured at the click is opened directly.
        if (OpenPortalBonusController* offer = self.Get()) {
            offer->OpenPortal();
            if (destroyAfter) offer->world().Destroy(&offer->gameObject());
        } else if (PortalController* p = portal.Get()) {
            p->OpenPortalByReward();
        }
    };
    StartRoutine(ShowRewardedAdRoutine("OpenPortalBonusController", ad_placement::kRevPortal, onWatched, nullptr));
}

void OpenPortalBonusController::OpenPortal() {
    PortalController* portal = targetPortal.Get();
    if (!portal) {
        Log::Error("OpenPortalBonusController: targetPortal не назначен!");
        return;
    }
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
    portal->OpenPortalByReward();
    // Opening a closed portal already hid this object through the state event. This line covers a
    // portal that was open before, for which SetOpen raises nothing.
    gameObject().SetActive(false);
}

void OpenPortalBonusController::Inspect(PropertyVisitor& v) {
    v("oneTimeBonus", oneTimeBonus);
    v("adInProgress", adInProgress);
    v("targetPortal", targetPortal ? targetPortal->portalName : std::string());
}

}  // namespace sky
