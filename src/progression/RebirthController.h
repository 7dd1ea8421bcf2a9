#pragma once
// Placeholder until rebirth lands: the five values the save file keeps.
#include "platform/core/Component.h"

namespace sky {
class RebirthController : public Component {
public:
    int winsForRebirth = 10;
    int winsIncrementStep = 5;
    float rebirthBonus = 50;
    float rebirthBonusIncrement = 10;
    int rebirthCount = 0;
};
}  // namespace sky
