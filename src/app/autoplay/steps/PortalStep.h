#pragma once
#include <vector>

#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Errand.h"
#include "platform/core/Object.h"

namespace sky {

class PortalController;

// Goes through every portal that stands open and has not been used: walks into its
// gate, which takes the price.
class PortalStep : public PolicyStep {
public:
    const char* name() const override { return "portal"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

private:
    PortalController* OpenPortal(PlayContext& c);

    std::vector<Ref<PortalController>> portals_;
    bool searched_ = false;
    Ref<PortalController> target_;
    Errand errand_{40, 60};
};

}  // namespace sky
