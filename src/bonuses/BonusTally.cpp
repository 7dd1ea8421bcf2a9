/*
 * Keeps one static tally, replaced by a zeroed one when the world's serial differs.
 */
#include "bonuses/BonusTally.h"

#include "platform/core/World.h"

namespace sky {

BonusTally& BonusTally::Of(World& world) {
    static BonusTally tally;
    if (tally.worldSerial != world.serial()) tally = BonusTally{world.serial()};
    return tally;
}

}  // namespace sky
