#pragma once
#include <cstdint>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/CountedValue.h"
#include "platform/core/Math.h"

namespace sky {

class Rigidbody;
namespace detail {
class PhysicsWorld;
}

enum class ColliderType : uint8_t { Box, Sphere, Capsule, Mesh, Controller };

// Everything the physics world needs to know about a collider's shape, in the
// collider's own space (before the transform's scale).
struct ColliderShapeDesc {
    ColliderType type = ColliderType::Box;
    Vec3 center{0};
    Vec3 size{1};           // box
    float radius = 0.5f;    // sphere, capsule, controller
    float height = 2;       // capsule, controller: full height, caps included
    int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z
    float skinWidth = 0;    // controller
    bool convex = false;    // mesh
    uint64_t meshRevision = 0;
};

// Base of every collider. A collider takes part in physics while it is active and
// enabled; its shape follows the transform's world position, rotation and lossy
// scale. Colliders on an object with a Rigidbody, or below one, move with that body.
class Collider : public Component {
public:
    ~Collider() override;

    // Counted, so physics need not read every collider's flag every step to notice one change.
    CountedValue<bool, struct TriggerTag> isTrigger = false;
    static uint64_t TriggerChanges() { return decltype(isTrigger)::changes(); }

    ColliderType type() const { return type_; }
    // World-space box around the shape as it stands now.
    Bounds bounds() const;
    // The Rigidbody on this object or on its nearest ancestor that has one, while that
    // body is active and enabled; null otherwise (and always for controllers).
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShapeDesc ShapeDesc() const = 0;
    // Increasing in creation order; sorts messages and queries the same way every run.
    uint64_t colliderId() const { return id_; }

    // Subclasses overriding these call the base.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderType type);

private:
    friend class detail::PhysicsWorld;
    ColliderType type_;
    int32_t slot_ = -1;
    uint64_t id_;
};

}  // namespace sky
