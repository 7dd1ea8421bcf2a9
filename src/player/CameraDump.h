#pragma once
// Include from .cpp files only: it brings in the whole JSON library.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The orbit camera for the automation dump: {"yaw":…,"pitch":…,"distance":…} in degrees
// and metres, or null when the world has no camera controller.
nlohmann::ordered_json CameraDumpSection(World& world);

}  // namespace sky
