/*
 * A box shape; size holds full edge lengths, so 1 reaches 0.5 each way.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace sky {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderType::Box) {}

    Vec3 center{0};
    Vec3 size{1};

    ColliderShapeDesc ShapeDesc() const override;
};

}  // namespace sky
