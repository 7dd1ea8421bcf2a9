#pragma once
#include "platform/core/Math.h"

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The managers every playable scene carries: game state, saving, analytics, ads, sound
// and restart, wired to the given player and HUD.
void BuildGameManagers(World& world, GameObject* player);
// Save cubes along the climb, the load point at the start, the autosave and the death overlay.
void AddDefaultCheckpoints(World& world, const Vec3& start);

}  // namespace sky::content
