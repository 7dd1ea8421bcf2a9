#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The player's state for the automation dump: position, IsGrounded, JumpCount,
// VelocityY, canJump and the input's switches; null when there is no player.
nlohmann::ordered_json PlayerDumpSection(World& world);

}  // namespace sky
