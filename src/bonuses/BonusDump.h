#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Pickups so far (height by the player and by bots, jumps), the active height and
// jump bonuses, each height area's switch and count, the jump top-up, and each
// offer with its kind and whether it is open.
nlohmann::ordered_json BonusesDumpSection(World& world);

// The luck wheel: state ("ready", "advertisement", "spinning", "cooldown"), whether
// the panel is open, the cooldown left (seconds and as shown) and the last sector.
// Null when the scene has none.
nlohmann::ordered_json WheelDumpSection(World& world);

}  // namespace sky
