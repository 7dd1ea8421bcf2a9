#pragma once
// The sky section of the automation dump. Pulls in nlohmann's json.hpp: include it
// from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The sky material's exposure, the main camera's background colour and the sky zone
// in use; null without a sky or a camera.
nlohmann::ordered_json SkyDumpSection(World& world);

}  // namespace sky
