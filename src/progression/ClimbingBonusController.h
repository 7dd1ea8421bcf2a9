#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;
class Text;

// A trigger volume at the foot of a skyscraper that offers to carry the player up to
// the climbing point for a rewarded advertisement. Yes plays the advertisement and
// teleports the player once it was watched; No plays it too, without the teleport.
// Walking out while the question is open closes it.
class ClimbingBonusController : public Component {
public:
    bool oneTimeBonus = false;  // destroy the offer after a watched advertisement with teleport
    Ref<GameObject> climbingTeleportLocation;
    Ref<GameObject> adOverlay;
    Ref<GameObject> confirmationOverlay;  // the panel
    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<Text> confirmationText;
    Ref<GameObject> mainGameCanvas;  // hidden while the panel is open
    bool adInProgress = false;       // the panel is open
    RoutineHandle currentInteractionCoroutine;

    static constexpr const char* kQuestion = "Do you want to climb the skyscraper by watching an ad?";

    void OnYesButtonClicked();
    void OnNoButtonClicked();
    // Carries the object tagged "Player" to the climbing point.
    void TeleportPlayer();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine InteractionRoutine();
    Routine ShowRewardedAdRoutine(bool teleport);
    void RemoveButtonActions();
    void CloseInteraction();

    bool ready_ = false;  // every UI reference was set
    EventToken yesToken_;
    EventToken noToken_;
};

}  // namespace sky
