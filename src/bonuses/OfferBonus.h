#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;
class Text;

// What the two offer bonuses share: walking into the volume hides the HUD and opens
// the yes/no panel, "no" or walking out closes it, "yes" runs the offer (Accept).
// Only one offer of each kind is open at a time (a flag per kind, Kind's statics).
// The flag belongs to the open offer: it is dropped when that offer is disabled or
// destroyed, and on a scene load, so a closed or unloaded offer never locks the rest.
template <class Kind>
class OfferBonus : public Component {
public:
    Ref<GameObject> player;               // only this object opens the offer
    Ref<GameObject> confirmationOverlay;  // the panel
    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<Text> confirmationText;  // the question
    Ref<Text> rewardText;        // the package, on the offer object
    Ref<GameObject> mainGameCanvas;  // the HUD, hidden while the offer is open

    static inline bool adInProgress = false;  // an offer of this kind is open or running
    static inline Ref<Kind> activeBonus;      // the offer that owns the flag

    // Whether this offer owns its kind's flag.
    bool IsActive() const { return activeBonus.Get() == static_cast<const Kind*>(this); }

    void OnYesButtonClicked();
    void OnNoButtonClicked();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    // The overlay of the running offer (the advertisement badge, the shop panel).
    virtual GameObject* Overlay() const = 0;
    virtual std::string PackageText() const = 0;
    virtual std::string QuestionText() const = 0;
    virtual void OnDeclined() {}
    // "Yes" on the open offer, after the panel was hidden.
    virtual void Accept() = 0;

    static void SetVisible(const Ref<GameObject>& g, bool visible);
    static void ReleaseFlag();
    // The flag is let go by the offer that holds it (or by anyone once its holder is gone).
    static void ReleaseFlagOf(const Ref<Kind>& offer);
    // Controls back on and the joystick and camera input reset, after the offer ran.
    static void GiveControlsBack();

private:
    void ReleaseIfActive();

    bool ready_ = false;  // every reference was there at start
    EventToken yesToken_;
    EventToken noToken_;
};

}  // namespace sky
