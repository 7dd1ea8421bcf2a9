#pragma once
#include "progression/AdOfferComponent.h"

namespace sky {

class PortalController;

// The offer in front of a closed portal: walking in opens a yes/no panel that opens the
// portal for a rewarded advertisement, free of charge. The offer hides while its portal
// is open and comes back when it closes again.
class OpenPortalBonusController : public AdOfferComponent {
public:
    bool oneTimeBonus = true;  // destroy the offer after a watched advertisement
    Ref<PortalController> targetPortal;

    static constexpr const char* kQuestion = "Do you want to open Portal by watching an ad?";

    void OnYesButtonClicked() override;
    void OnNoButtonClicked() override;
    void OpenPortal();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine SetUpNextFrame();

    EventToken portalToken_;
    Ref<PortalController> subscribedPortal_;
};

}  // namespace sky
