#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The HUD's state for the automation dump: what each label shows, whether the
// settings overlay is open, the jumps-left display and the pulses. Null when the
// scene has no HUD.
nlohmann::ordered_json HudDumpSection(World& world);

}  // namespace sky
