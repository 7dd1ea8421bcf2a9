// The shared offer flow; included by the two offers' sources only.
#include "bonuses/OfferBonus.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"

namespace sky {

template <class Kind>
void OfferBonus<Kind>::SetVisible(const Ref<GameObject>& g, bool visible) {
    if (GameObject* obj = g.Get()) obj->SetActive(visible);
}

template <class Kind>
void OfferBonus<Kind>::ReleaseFlag() {
    adInProgress = false;
    activeBonus.Reset();
}

template <class Kind>
void OfferBonus<Kind>::ReleaseFlagOf(const Ref<Kind>& offer) {
    if (!activeBonus || activeBonus.Get() == offer.Get()) ReleaseFlag();
}

template <class Kind>
void OfferBonus<Kind>::GiveControlsBack() {
    if (auto* input = PlayerInputManager::Instance()) {
        input->EnablePlayerControls();
        input->ResetJoystickAndCamera();
    }
}

template <class Kind>
void OfferBonus<Kind>::Awake() {
    // A flag left by an offer of an unloaded scene (or a destroyed one) is stale.
    if (!activeBonus) ReleaseFlag();
}

template <class Kind>
void OfferBonus<Kind>::Start() {
    if (!player || !Overlay() || !confirmationOverlay || !yesButton || !noButton || !confirmationText || !rewardText) {
        Log::Error(std::string(TypeName()) + ": Не все ссылки назначены на " + gameObject().name);
        return;
    }
    ready_ = true;
    Overlay()->SetActive(false);
    confirmationOverlay->SetActive(false);
    rewardText->text = PackageText();
}

template <class Kind>
void OfferBonus<Kind>::OnTriggerEnter(Collider& other) {
    GameObject& who = other.gameObject();
    if (!ready_ || !who.CompareTag("Player") || &who != player.Get() || adInProgress) return;
    SetVisible(mainGameCanvas, false);
    adInProgress = true;
    activeBonus = Ref<Kind>(static_cast<Kind*>(this));
    const std::string question = QuestionText();
    if (question.empty()) return;  // an empty package: the HUD comes back on the way out
    confirmationText->text = question;
    Ref<OfferBonus> self(this);
    if (Button* yes = yesButton.Get()) yesToken_ = yes->onClick.AddListener([self] {
            if (OfferBonus* o = self.Get()) o->OnYesButtonClicked();
        });
    if (Button* no = noButton.Get()) noToken_ = no->onClick.AddListener([self] {
            if (OfferBonus* o = self.Get()) o->OnNoButtonClicked();
        });
    confirmationOverlay->SetActive(true);
}

template <class Kind>
void OfferBonus<Kind>::OnTriggerExit(Collider& other) {
    if (&other.gameObject() != player.Get() || !adInProgress) return;
    OnNoButtonClicked();
}

template <class Kind>
void OfferBonus<Kind>::OnNoButtonClicked() {
    OnDeclined();
    SetVisible(mainGameCanvas, true);
    if (!IsActive()) return;
    ReleaseIfActive();
}

template <class Kind>
void OfferBonus<Kind>::OnYesButtonClicked() {
    if (!IsActive()) return;
    // The panel's buttons are shared by the offers of a kind: answer once.
    if (Button* b = yesButton.Get()) b->onClick.RemoveListener(yesToken_);
    if (Button* b = noButton.Get()) b->onClick.RemoveListener(noToken_);
    SetVisible(confirmationOverlay, false);
    Accept();
}

template <class Kind>
void OfferBonus<Kind>::ReleaseIfActive() {
    if (!IsActive()) return;
    if (Button* b = yesButton.Get()) b->onClick.RemoveListener(yesToken_);
    if (Button* b = noButton.Get()) b->onClick.RemoveListener(noToken_);
    SetVisible(confirmationOverlay, false);
    ReleaseFlag();
}

template <class Kind>
void OfferBonus<Kind>::OnDisable() {
    if (!IsActive()) return;
    ReleaseIfActive();
    SetVisible(mainGameCanvas, true);
}

template <class Kind>
void OfferBonus<Kind>::OnDestroy() {
    if (!IsActive()) return;
    ReleaseIfActive();
    SetVisible(mainGameCanvas, true);
}

}  // namespace sky
