#pragma once
// The shop section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The character shown on the player and its name, the unlocked models as the
// checkpoint file says, the player's outfit (category -> worn items) and which shop
// screens are open. Null without a character selection.
nlohmann::ordered_json ShopDumpSection(World& world);

}  // namespace sky
