#pragma once
// The projectiles section of the automation dump. Pulls in nlohmann's json.hpp:
// include it from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Projectiles in flight (count), the grenades present, and per machine its name,
// kind, whether it fires now and how many shots it has fired.
nlohmann::ordered_json ProjectilesDumpSection(World& world);

}  // namespace sky
