#pragma once
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    int triangleIndex = -1;  // mesh colliders only
    Ref<Collider> hitCollider;

    Collider* collider() const;
    GameObject* gameObject() const;  // the collider's object
    Transform* transform() const;    // the collider's transform
    Rigidbody* rigidbody() const;    // the body the collider belongs to, if any
    bool CompareTag(std::string_view tag) const;
    std::string_view tag() const;    // "" without a collider
};

}  // namespace sky
