#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The tutorial for the automation dump: the chain's indexes and saved progress, whether
// the guidance shows, the instruction on screen, the active point (name, position) and
// the arrows laid towards it. Null without a tutorial.
nlohmann::ordered_json TutorialDumpSection(World& world);

}  // namespace sky
