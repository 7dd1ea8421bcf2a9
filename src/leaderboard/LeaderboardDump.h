#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The rankings for the automation dump: the player's rank in each list of the manager,
// and every board (object path, ranking, shown or not, rows filled) with the rows of
// the boards on show as [rank, name, score]. Null without a manager and without boards.
nlohmann::ordered_json LeaderboardDumpSection(World& world);

}  // namespace sky
