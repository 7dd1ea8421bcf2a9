#pragma once
// Physics of the engine (Bullet underneath; no Bullet type reaches game code).
//
// Pieces
//   BoxCollider, SphereCollider, CapsuleCollider, MeshCollider: shapes on game objects.
//     They follow the transform's world position, rotation and lossy scale, and take
//     part while active and enabled (SetEnabled(false) or deactivating the object
//     takes them out at once). isTrigger may change at any time.
//   Rigidbody: a simulated body made of the colliders on its object and below it.
//     Angular velocity is in radians per second. A mesh on a body acts as its hull.
//   CharacterController: an upright capsule moved by Move(delta) (see its header).
//   Layers: 32 named layers; masks are bit sets of layers (Layers::GetMask("Default")).
//   PhysicsSystem: the world's physics, world.GetSystem<PhysicsSystem>(); Physics below
//     offers the same through World::Current().
//
// Time
//   Each fixed step pushes changes to the physics world, advances it by one step of
//   fixedDeltaTime, writes dynamic bodies back to their transforms, then sends the
//   messages. Transforms, isTrigger and layers are read every step; the shape fields
//   (size, radius, height, center...) of a static collider that has not moved are
//   read within four steps. Queries between steps see the world as of the last step,
//   plus colliders enabled since; SyncTransforms() pushes everything at once.
//
// Messages (after each fixed step, in a fixed order: exits, enters, stays, then
// collision enters; pairs sorted by collider creation order)
//   OnTriggerEnter/Stay/Exit(other) for a trigger overlapping another collider,
//   computed from exact shape overlap, not bounding boxes. A pair reports only if at
//   least one side belongs to a Rigidbody or a CharacterController (its own capsule
//   or a collider below it): a static trigger never reports a static collider or
//   another static trigger. Trigger-trigger pairs follow the same rule.
//   OnCollisionEnter(collision) when two solid colliders start touching and one of
//   them is a dynamic body (kinematic, static and controller colliders do not collide
//   with each other). Collision::relativeVelocity is the receiver's velocity minus the
//   other's, both from before the step.
//   Each message goes to both colliders' objects and to the object of the Rigidbody or
//   CharacterController that a child collider belongs to. Inactive objects get none.
//   A collider that is disabled, deactivated or destroyed sends OnTriggerExit to the
//   other side at once; one teleported away sends it at the next step. Unloading a
//   scene sends no exits.
//   The layer collision matrix (IgnoreLayerCollision) and IgnoreCollision(a, b) stop
//   both contacts and trigger messages, and controllers pass through what they ignore.
//   Between rigid bodies made of several colliders the solid contact test is per
//   body: ignoring any one pair of their colliders, or their layers, ignores solid
//   contact between the two bodies. A body with detectCollisions off meets nothing.
//
// Queries (layer mask and trigger choice on each; UseGlobal means queriesHitTriggers,
// which is true by default; the default mask skips the "Ignore Raycast" layer)
//   Raycast (nearest hit), RaycastAll (one hit per collider, nearest first), Linecast,
//   SphereCast, OverlapSphere, OverlapCapsule, CheckSphere, CheckCapsule.
//   A ray or sphere cast that starts inside (or overlapping) a collider does not hit
//   that collider; it still hits the colliders beyond. Mesh colliders are two-sided
//   surfaces without an inside: a ray from within a closed mesh hits its faces.
//   RaycastHit::transform() is the hit collider's own transform; rigidbody() its body.
//   Results come in the same order every run: distance, then collider creation order.
//
// Units: metres, seconds, kilograms; angular velocity in radians per second; the
// controller's slope limit in degrees. Determinism: the same scene stepped the same
// way gives bit-identical results; nothing depends on pointer order or the clock.
#include <vector>

#include "platform/core/Ray.h"
#include "platform/physics/PhysicsSystem.h"

namespace sky {

class Collider;

class Physics {
public:
    static constexpr uint32_t kAllLayers = physics::kAllLayers;
    static constexpr uint32_t kDefaultRaycastLayers = physics::kDefaultRaycastLayers;
    static constexpr float kInfinity = physics::kInfinity;
    using QTI = QueryTriggerInteraction;

    // The physics of World::Current(), or null (logged) when there is none.
    static PhysicsSystem* Current();

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                          float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                          QTI q = QTI::UseGlobal);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask = kDefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           QTI q = QTI::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                                QTI q = QTI::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                                 uint32_t layerMask = kAllLayers, QTI q = QTI::UseGlobal);
    static bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                            QTI q = QTI::UseGlobal);
    static bool CheckCapsule(const Vec3& point0, const Vec3& point1, float radius,
                             uint32_t layerMask = kDefaultRaycastLayers, QTI q = QTI::UseGlobal);

    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static void SyncTransforms();
};

}  // namespace sky
