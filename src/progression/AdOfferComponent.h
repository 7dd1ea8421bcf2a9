#pragma once
#include <functional>

#include "monetization/AnalyticsManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;
class Text;

// An offer standing in a trigger volume that asks a yes/no question on a shared panel and
// pays with a rewarded advertisement. Walking out while the question is open closes it;
// the HUD hides while it is open.
class AdOfferComponent : public Component {
public:
    Ref<GameObject> adOverlay;
    Ref<GameObject> confirmationOverlay;  // the panel
    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<Text> confirmationText;
    Ref<GameObject> mainGameCanvas;  // hidden while the panel is open
    bool adInProgress = false;       // the panel is open
    RoutineHandle currentInteractionCoroutine;

    virtual void OnYesButtonClicked() = 0;
    virtual void OnNoButtonClicked() = 0;

    void OnTriggerExit(Collider& other) override;

protected:
    bool panelAssigned() const;  // every panel reference but the HUD is set
    void HideOverlays();
    // Opens the panel with the question; the buttons call this offer until it closes.
    void OpenInteraction(const char* question);
    void CloseInteraction();
    void ShowHud();
    // One rewarded advertisement: exactly one of the outcomes runs, once, even when the
    // service reports twice or after this offer is gone; the HUD comes back either way.
    // owner names the offer's class in the log.
    Routine ShowRewardedAdRoutine(const char* owner, AdPlacement placement, std::function<void()> onWatched,
                                  std::function<void()> onFailed);

private:
    Routine InteractionRoutine(const char* question);
    void RemoveButtonActions();

    EventToken yesToken_;
    EventToken noToken_;
};

}  // namespace sky
