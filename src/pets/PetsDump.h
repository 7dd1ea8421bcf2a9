#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The player's pets for the automation dump: `owned` and `equipped` (names, in the
// order the pets lie under the player) and `multiplier`, the sum the next growth tick
// adds. Null when the player has no pets.
nlohmann::ordered_json PetsDumpSection(World& world);

}  // namespace sky
