#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;
class PortalController;
class Text;

// The offer in front of a closed portal: walking in opens a yes/no panel that opens the
// portal for a rewarded advertisement, free of charge. The offer hides while its portal
// is open and comes back when it closes again.
class OpenPortalBonusController : public Component {
public:
    bool oneTimeBonus = true;  // destroy the offer after a watched advertisement
    Ref<PortalController> targetPortal;
    Ref<GameObject> adOverlay;
    Ref<GameObject> confirmationOverlay;  // the panel
    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<Text> confirmationText;
    Ref<GameObject> mainGameCanvas;  // hidden while the panel is open
    bool adInProgress = false;       // the panel is open
    RoutineHandle currentInteractionCoroutine;

    static constexpr const char* kQuestion = "Do you want to open Portal by watching an ad?";

    void OnYesButtonClicked();
    void OnNoButtonClicked();
    void OpenPortal();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine SetUpNextFrame();
    Routine InteractionRoutine();
    Routine ShowRewardedAdRoutine();
    void RemoveButtonActions();
    void CloseInteraction();
    void ShowHud();

    EventToken portalToken_;
    Ref<PortalController> subscribedPortal_;
    EventToken yesToken_;
    EventToken noToken_;
};

}  // namespace sky
