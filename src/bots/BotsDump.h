#pragma once
// The bots section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The ground bots alive in the world: their count, and per bot its nickname, state,
// position, health and wins.
nlohmann::ordered_json BotsDumpSection(World& world);

}  // namespace sky
