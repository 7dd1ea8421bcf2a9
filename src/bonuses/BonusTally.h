#pragma once
#include <cstdint>

namespace sky {

class World;

// How many bonuses were picked up in one running world, for the automation's dump.
// Counts start again with every world (a relaunch starts from nothing).
struct BonusTally {
    uint64_t worldSerial = 0;
    int heightByPlayer = 0;
    int heightByBots = 0;
    int jumps = 0;

    static BonusTally& Of(World& world);
};

}  // namespace sky
