#pragma once
#include <string>

#include "platform/core/Object.h"

namespace sky {

class RectTransform;

enum class RewardType { Wins = 0, Jumps = 1, Height = 2 };

// One sector of the wheel's percentages, in the controller's order.
struct SectorData {
    Ref<RectTransform> sectorUI;  // named in messages
    float probability = 0;        // percent
};

// What one resting position of the wheel grants, in the manager's order.
struct SectorReward {
    std::string sectorName;
    RewardType rewardType = RewardType::Wins;
    int intValue = 0;      // wins or jumps
    float floatValue = 0;  // height units
};

}  // namespace sky
