#pragma once
// The death section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Where the death flow stands (phase, overlays, a respawn still pending), the bots'
// capture flag and the shared save and load point timers. Null without a death
// controller in the world.
nlohmann::ordered_json DeathDumpSection(World& world);

}  // namespace sky
