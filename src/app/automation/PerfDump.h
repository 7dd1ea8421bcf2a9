#pragma once
// The perf section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The last frame's and the running average's cost of each pass, in microseconds,
// the writes the storage has not finished, and the hook watchdog's threshold.
nlohmann::ordered_json PerfDumpSection(World& world);

}  // namespace sky
