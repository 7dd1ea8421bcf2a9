#pragma once
// The boss section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The flying boss: name, state and chase phase, health, position and whether the
// health bar shows it; null without a flying bot in the scene.
nlohmann::ordered_json BossDumpSection(World& world);

}  // namespace sky
