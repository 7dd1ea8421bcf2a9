#pragma once
// Placeholder until the bonus visuals land: the flying win animation the win zones
// create under the HUD. It only notes that it played and removes itself a moment later.
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky {
class BonusAnimationUI : public Component {
public:
    bool hasPlayed = false;
    void PlayAnimation() {
        hasPlayed = true;
        world().Destroy(&gameObject(), 1.0);
    }
};
}  // namespace sky
