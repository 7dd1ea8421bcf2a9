#pragma once
#include "platform/core/Math.h"

namespace sky {
class GameObject;
}

namespace sky::content {

// PHYSICS SEAM. The city builders call these wherever something must be solid;
// they do nothing until the physics module is merged, which fills them in
// (box colliders on static layers, the player's capsule controller).

// A static box collider of `size` centred at `center` in the object's local space.
void AddStaticCollider(GameObject* obj, const Vec3& size, const Vec3& center = Vec3(0));
// The player's capsule character controller; the root stands at the feet.
void AddPlayerController(GameObject* player, float radius, float height);

}  // namespace sky::content
