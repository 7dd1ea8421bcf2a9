#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"
#include "app/autoplay/steps/Errand.h"
#include "platform/core/Object.h"

namespace sky {

class RebirthBonusCollider;
class RebirthController;

// Rebirths whenever the wins pay for one: walks into the rebirth station and presses
// "apply" on its panel. The panel met on the way elsewhere is answered here too: apply
// when affordable, the free rebirth (an advertisement) now and then, exit otherwise.
class RebirthStep : public PolicyStep {
public:
    float freeRebirthChance = 0.3f;

    const char* name() const override { return "rebirth"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

private:
    bool Find(PlayContext& c);
    bool Affordable() const;
    void AnswerPanel(PlayContext& c);

    Ref<RebirthController> station_;
    Ref<RebirthBonusCollider> panelTrigger_;
    bool searched_ = false;
    Errand errand_{40, 60};  // walking there this long without a panel: try later
    Patience patience_;
};

}  // namespace sky
