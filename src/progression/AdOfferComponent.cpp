/*
 * Runs the question panel and the rewarded advertisement for the offers derived from it.
 * OpenInteraction starts a routine that hides the HUD, hooks the buttons and waits until the panel
 * is hidden. That happens either through an answer, handled by the derived class, or through
 * CloseInteraction when the player leaves the trigger. An answer leaves the HUD hidden, and
 * ShowRewardedAdRoutine brings it back when the advertisement ends or cannot start.
 */
#include "progression/AdOfferComponent.h"

#include <memory>
#include <string>

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* obj = g.Get()) obj->SetActive(active);
}

}  // namespace

bool AdOfferComponent::panelAssigned() const {
    return adOverlay && confirmationOverlay && yesButton && noButton && confirmationText;
}

void AdOfferComponent::HideOverlays() {
    SetActive(adOverlay, false);
    SetActive(confirmationOverlay, false);
}

void AdOfferComponent::ShowHud() { SetActive(mainGameCanvas, true); }

void AdOfferComponent::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) CloseInteraction();
}

void AdOfferComponent::OpenInteraction(const char* question) {
    currentInteractionCoroutine = StartRoutine(InteractionRoutine(question));
}

Routine AdOfferComponent::InteractionRoutine(const char* question) {
    adInProgress = true;
    SetActive(mainGameCanvas, false);
    if (Text* label = confirmationText.Get()) label->text = question;
    Ref<AdOfferComponent> self(this);
    // The listeners hold a Ref and check it, so a click that comes after the offer is gone does
    // nothing.
    if (Button* yes = yesButton.Get()) yesToken_ = yes->onClick.AddListener([self] {
            if (auto* offer = self.Get()) offer->OnYesButtonClicked();
        });
    if (Button* no = noButton.Get()) noToken_ = no->onClick.AddListener([self] {
            if (auto* offer = self.Get()) offer->OnNoButtonClicked();
        });
    SetActive(confirmationOverlay, true);
    Ref<GameObject> overlay = confirmationOverlay;
    // The wait looks at its own copy of the reference, not at this offer, and also ends if the
    // panel object itself disappears.
    auto panelClosed = WaitUntil([overlay] { return !overlay || !overlay->activeSelf(); });
    co_await panelClosed;
    RemoveButtonActions();
    currentInteractionCoroutine = {};
    adInProgress = false;
}

void AdOfferComponent::CloseInteraction() {
    // Once the routine has seen an answer the flag is down, so walking out during the
    // advertisement does not bring the HUD back early.
    if (!adInProgress) return;
    // Stopped before the panel is hidden, or the routine would take that for an answer and run its
    // own cleanup as well.
    StopRoutine(currentInteractionCoroutine);
    adInProgress = false;
    RemoveButtonActions();
    HideOverlays();
    ShowHud();
}

// The panel is shared, so a listener left behind would make this offer react to the answer to
// another offer's question.
void AdOfferComponent::RemoveButtonActions() {
    if (Button* b = yesButton.Get()) b->onClick.RemoveListener(yesToken_);
    if (Button* b = noButton.Get()) b->onClick.RemoveListener(noToken_);
    yesToken_ = {};
    noToken_ = {};
}

Routine AdOfferComponent::ShowRewardedAdRoutine(const char* owner, AdPlacement placement,
                                                std::function<void()> onWatched,
                                                std::function<void()> onFailed) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error(std::string(owner) + ": AdsManager не найден!");
        // Nothing else would ever bring the HUD back.
        ShowHud();
        co_return;
    }
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(placement);
    // Both callbacks share this flag and the first one to run sets it: a failure reported after a
    // completed view finds it true and returns without logging or calling onFailed.
    auto handled = std::make_shared<bool>(false);
    // Copied into the callbacks so that they can restore the HUD without reaching through this
    // offer.
    Ref<GameObject> hud = mainGameCanvas;
    auto onComplete = [handled, hud, placement, onWatched = std::move(onWatched)] {
        if (*handled) return;
        *handled = true;
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(placement, true);
        SetActive(hud, true);
        if (onWatched) onWatched();
    };
    std::string failLine = std::string(owner) + ": Ошибка показа рекламы (failed)";
    auto onFail = [handled, hud, placement, failLine, onFailed = std::move(onFailed)] {
        if (*handled) return;
        *handled = true;
        Log::Error(failLine);
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(placement, false);
        SetActive(hud, true);
        if (onFailed) onFailed();
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
}

}  // namespace sky
