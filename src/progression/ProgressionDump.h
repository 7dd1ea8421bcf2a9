#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Every active portal in hierarchy order: name, state ("closed", "open", "used") and price.
nlohmann::ordered_json PortalsDumpSection(World& world);

// The first rebirth station: rebirths done, the next price and bonus, and the seconds
// until the next free rebirth (0 when one is available). Null when the scene has none.
nlohmann::ordered_json RebirthDumpSection(World& world);

}  // namespace sky
