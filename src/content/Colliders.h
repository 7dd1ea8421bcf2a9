#pragma once
#include "platform/core/Math.h"

namespace sky {
class GameObject;
}

namespace sky::content {

// The city builders call this wherever something must be solid: a static box on
// the Default layer, which the navigation mesh is also baked from.

// A static box collider of `size` centred at `center` in the object's local space.
void AddStaticCollider(GameObject* obj, const Vec3& size, const Vec3& center = Vec3(0));
// A trigger box of `size` centred at `center`, on the layer rays pass through.
void AddTriggerCollider(GameObject* obj, const Vec3& size, const Vec3& center = Vec3(0));

}  // namespace sky::content
