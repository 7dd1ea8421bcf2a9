#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The managers every playable scene carries: game state, saving, analytics and ads,
// wired to the given player and HUD.
void BuildGameManagers(World& world, GameObject* player);

}  // namespace sky::content
