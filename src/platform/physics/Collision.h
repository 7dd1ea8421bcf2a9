#pragma once
#include <array>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};        // from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
};

// One solid contact as seen by one side (OnCollisionEnter).
struct Collision {
    static constexpr int kMaxContacts = 4;

    Ref<Collider> self;   // the collider of the receiving side
    Ref<Collider> other;  // the collider that was hit
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;
    Vec3 relativeVelocity{0};  // this side's velocity minus the other's, before the step
    Vec3 impulse{0};           // total impulse the solver applied to this side

    Collider* collider() const;      // the other collider
    GameObject* gameObject() const;  // its object
    Transform* transform() const;
    Rigidbody* rigidbody() const;    // the other's body, null for static colliders and controllers
    Collider* thisCollider() const { return self.Get(); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace sky
