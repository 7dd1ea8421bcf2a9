#pragma once
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/physics/Collider.h"

namespace sky {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) { return (set & f) != CollisionFlags::None; }

class CharacterController;

// One obstacle the controller touched during Move.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> hitCollider;
    Vec3 point{0};
    Vec3 normal{0};          // away from the obstacle
    Vec3 moveDirection{0};   // of the motion that hit it
    float moveLength = 0;    // of the whole Move

    Collider* collider() const { return hitCollider.Get(); }
};

// An upright capsule moved only by Move: collide-and-slide against solid colliders
// with a skin kept between the capsule and everything it touches (so it stands
// skinWidth above the ground, and never enters a wall). The controller
// applies no gravity; callers add it to the motion. Setting the transform's position
// teleports it. It acts as an immovable solid for rigid bodies and as a collider of
// its object in trigger messages (it enters triggers, and triggers see it).
//
// Moving on the ground: obstacles up to stepOffset high are stepped onto; surfaces
// steeper than slopeLimit act as walls and are slid down; while grounded, a drop of
// up to stepOffset is followed, so walking down slopes and stairs stays grounded.
class CharacterController : public Collider {
public:
    CharacterController() : Collider(ColliderType::Controller) {}

    float height = 2;          // full height, caps included
    float radius = 0.5f;
    Vec3 center{0};
    float slopeLimit = 45;     // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0; // shorter motions are not applied

    CollisionFlags Move(const Vec3& motion);

    bool isGrounded() const { return isGrounded_; }       // touched below during the last Move
    // For a controller whose object something else carries (an agent walking it over the
    // navigation mesh): what isGrounded reports until the next Move.
    void SetGrounded(bool grounded) { isGrounded_ = grounded; }
    CollisionFlags collisionFlags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }           // displacement of the last Move over its frame time

    // Raised after Move for each obstacle it touched (one per collider), only when subscribed.
    Event<const ControllerColliderHit&> OnControllerColliderHit;

    ColliderShapeDesc ShapeDesc() const override;

private:
    friend class detail::PhysicsWorld;
    bool isGrounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};
    bool warnedInactive_ = false;
};

}  // namespace sky
