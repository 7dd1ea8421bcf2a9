#include "app/autoplay/steps/DefaultSteps.h"

#include <memory>

#include "app/autoplay/AutoplayPolicy.h"
#include "app/autoplay/steps/AdStep.h"
#include "app/autoplay/steps/BossStep.h"
#include "app/autoplay/steps/ClimbStep.h"
#include "app/autoplay/steps/FinaleStep.h"
#include "app/autoplay/steps/DialogStep.h"
#include "app/autoplay/steps/LiftStep.h"
#include "app/autoplay/steps/PetStep.h"
#include "app/autoplay/steps/PortalStep.h"
#include "app/autoplay/steps/RebirthStep.h"
#include "app/autoplay/steps/ShopStep.h"
#include "app/autoplay/steps/WheelStep.h"

namespace sky {

void AddDefaultSteps(AutoplayPolicy& policy) {
    // What is on screen first: the advertisement, a panel a step knows, any other dialog.
    policy.Add(std::make_unique<AdStep>());
    policy.Add(std::make_unique<RebirthStep>());
    policy.Add(std::make_unique<PetStep>());
    policy.Add(std::make_unique<ShopStep>());
    policy.Add(std::make_unique<WheelStep>());
    // Its power panel is a dialog of its own; the climb to its roof comes before the portals.
    policy.Add(std::make_unique<FinaleStep>());
    policy.Add(std::make_unique<DialogStep>());
    // Then what spends the wins (the rebirth and the pets above walk there too), then what earns them.
    policy.Add(std::make_unique<PortalStep>());
    // The boss when its roof is in a series' reach, before the climb that earns wins.
    policy.Add(std::make_unique<BossStep>());
    policy.Add(std::make_unique<ClimbStep>());
    // When no roof is in a series' reach.
    policy.Add(std::make_unique<LiftStep>());
}

}  // namespace sky
