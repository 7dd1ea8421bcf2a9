#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The finale for the automation dump: its phase, the height budget, the power slider
// and the next obstacle in the fall. Null when the scene has no finale.
nlohmann::ordered_json FinaleDumpSection(World& world);

}  // namespace sky
