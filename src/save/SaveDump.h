#pragma once
// The save section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Whether each save file exists, the checkpoint as it reads, and the save manager's
// load state. Reads only: a bad file is reported, not moved.
nlohmann::ordered_json SaveDumpSection(World& world);

}  // namespace sky
