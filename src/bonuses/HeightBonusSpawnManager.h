#pragma once
// Placeholder until the height bonuses land: a ground area switches its area's
// bonuses on and off. It only keeps the switch.
#include "platform/core/Component.h"

namespace sky {
class HeightBonusSpawnManager : public Component {
public:
    bool bonusesEnabled = true;
    int switches = 0;
    void EnableAllBonuses() {
        bonusesEnabled = true;
        ++switches;
    }
    void DisableAllBonuses() {
        bonusesEnabled = false;
        ++switches;
    }
};
}  // namespace sky
