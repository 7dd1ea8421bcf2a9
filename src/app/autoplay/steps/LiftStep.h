#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Walk.h"
#include "platform/core/Object.h"

namespace sky {

class LiftMove;
class WinController;

// When no roof is in a jump series' reach, takes the lift: walks onto its deck, stands
// still while it rises, and steps off into the rooftop zone at the top.
class LiftStep : public PolicyStep {
public:
    double giveUpSeconds = 60;

    const char* name() const override { return "lift"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

private:
    enum class Phase { Board, Ride, StepOff };
    bool Find(PlayContext& c);

    Ref<LiftMove> lift_;
    Ref<WinController> roof_;  // the zone nearest the lift's top
    bool searched_ = false;
    Phase phase_ = Phase::Board;
    Walk walk_;
    double startedAt_ = -1;
    double giveUpUntil_ = 0;
    int winsAtStart_ = 0;
};

}  // namespace sky
