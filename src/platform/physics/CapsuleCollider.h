#pragma once
#include "platform/physics/Collider.h"

namespace sky {

// height is the full length along `direction` (0 X, 1 Y, 2 Z), caps included;
// a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderType::Capsule) {}

    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShapeDesc ShapeDesc() const override;
};

}  // namespace sky
