#pragma once
#include "platform/physics/Collider.h"

namespace sky {

// The radius scales with the largest axis of the transform's lossy scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderType::Sphere) {}

    Vec3 center{0};
    float radius = 0.5f;

    ColliderShapeDesc ShapeDesc() const override;
};

}  // namespace sky
