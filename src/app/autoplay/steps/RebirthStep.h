#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"
#include "app/autoplay/steps/Walk.h"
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
    Walk walk_;
    Patience patience_;
    double giveUpUntil_ = 0;
    double startedAt_ = -1;
};

}  // namespace sky
