#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sky {

class Button;
class Text;

// A rooftop win zone. The player landing in it earns the zone's wins, is sent back to
// the teleport point and is offered to keep the jump height reached by watching a
// rewarded advertisement; refusing, or an advertisement that fails, resets the height
// to 1 m. A bot reaching it earns the wins for itself and is sent back too.
class WinController : public Component {
public:
    bool oneTimeWin = false;
    int winValue = 1;
    Ref<GameObject> teleportLocation;
    Ref<GameObject> confirmationOverlay;  // the keep-height offer
    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<Text> confirmationText;
    Ref<GameObject> mainGameCanvas;
    Template winAnimationUIPrefab;  // a BonusAnimationUI
    Ref<Text> winValueText;
    bool adInProgress = false;  // from the player's entry until the offer closes

    void OnYesButtonClicked();
    void OnNoButtonClicked();
    // Moves a player or bot to the teleport point, keeping its rotation.
    void TeleportToLocation(GameObject& target);
    // False when set-up found references missing: the zone then does nothing.
    bool isReady() const { return ready_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine WinRoutine(Ref<GameObject> player);
    Routine ShowRewardedAdRoutine(bool keepHeight);
    void HandleBot(GameObject& bot);
    void RemoveButtonActions();

    bool ready_ = false;
    EventToken yesToken_;
    EventToken noToken_;
};

}  // namespace sky
