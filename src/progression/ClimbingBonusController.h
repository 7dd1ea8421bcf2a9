#pragma once
#include "progression/AdOfferComponent.h"

namespace sky {

// A trigger volume at the foot of a skyscraper that offers to carry the player up to
// the climbing point for a rewarded advertisement. Yes plays the advertisement and
// teleports the player once it was watched; No plays it too, without the teleport.
class ClimbingBonusController : public AdOfferComponent {
public:
    bool oneTimeBonus = false;  // destroy the offer after a watched advertisement with teleport
    Ref<GameObject> climbingTeleportLocation;

    static constexpr const char* kQuestion = "Do you want to climb the skyscraper by watching an ad?";

    void OnYesButtonClicked() override;
    void OnNoButtonClicked() override;
    // Carries the object tagged "Player" to the climbing point.
    void TeleportPlayer();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void ShowAd(bool teleport);

    bool ready_ = false;  // every UI reference was set
};

}  // namespace sky
