#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The player's animation for the automation dump: the state machine's current (and,
// while blending, previous) state, its cycle, the eleven flags and two floats as the
// machine holds them, and the idle routine. Null without a player animator.
nlohmann::ordered_json AnimatorDumpSection(World& world);

}  // namespace sky
