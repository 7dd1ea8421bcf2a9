#pragma once
// The analytics section of the automation dump. Pulls in nlohmann's json.hpp:
// include it from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Start-up state of both back ends, events waiting for them, and failures so far.
nlohmann::ordered_json AnalyticsDumpSection(World& world);

}  // namespace sky
