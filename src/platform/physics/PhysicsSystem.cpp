/*
 * Puts the world's physics interface in front of detail::PhysicsWorld, which does the simulating
 * and querying. Each query first turns its layer mask and trigger choice into a QueryFilter, then
 * hands it over with the geometry. The overlap queries also check their numbers and build a
 * temporary Bullet shape on the stack, which lives just for the call. Scene callbacks switch the
 * world's unloading state on and then off again.
 */
#include "platform/physics/PhysicsSystem.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky {
namespace {

detail::QueryFilter Filter(const PhysicsSystem& ps, uint32_t mask, QueryTriggerInteraction q) {
    detail::QueryFilter f;
    f.layerMask = mask;
    // Collide and Ignore override the world setting; only UseGlobal reads queriesHitTriggers, at
    // the moment of the query, so changing it affects the next call.
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && ps.queriesHitTriggers);
    return f;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<detail::PhysicsWorld>(*this)) {}
// Defaulted here because unique_ptr needs the complete PhysicsWorld type to delete it, and the
// header only forward-declares it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep(double dt) { impl_->Step(static_cast<float>(dt)); }
void PhysicsSystem::OnSceneUnloading() { impl_->SetUnloading(true); }
void PhysicsSystem::OnSceneLoaded() { impl_->SetUnloading(false); }

Vec3 PhysicsSystem::gravity() const { return impl_->gravity(); }
void PhysicsSystem::SetGravity(const Vec3& g) { impl_->SetGravity(g); }
void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->IgnoreLayerCollision(a, b, ignore); }
// The world answers whether the layers collide, the opposite question, hence the negation.
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersCollide(a, b); }
void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) { impl_->IgnoreCollision(a, b, ignore); }
bool PhysicsSystem::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->IsIgnored(a.colliderId(), b.colliderId());
}
void PhysicsSystem::SyncTransforms() { impl_->SyncAll(true); }

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask, QueryTriggerInteraction q) {
    return impl_->Raycast(origin, direction, hit, maxDistance, Filter(*this, layerMask, q));
}

int PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    return impl_->RaycastAll(origin, direction, results, maxDistance, Filter(*this, layerMask, q));
}

bool PhysicsSystem::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                               float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    return impl_->SphereCast(origin, radius, direction, hit, maxDistance, Filter(*this, layerMask, q));
}

int PhysicsSystem::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                                 uint32_t layerMask, QueryTriggerInteraction q) {
    // Cleared before the checks, so a rejected call leaves an empty list and not the hits of an
    // earlier query.
    results.clear();
    // Written as !(radius >= 0) so that NaN fails too; infinity passes that test and needs
    // isfinite. A radius of 0 is accepted.
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("Physics: OverlapSphere с недопустимыми центром или радиусом");
        return 0;
    }
    btSphereShape sphere(radius);
    return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)), results,
                          Filter(*this, layerMask, q));
}

int PhysicsSystem::OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                  std::vector<Collider*>& results, uint32_t layerMask, QueryTriggerInteraction q) {
    results.clear();
    if (!Finite(point0) || !Finite(point1) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("Physics: OverlapCapsule с недопустимыми точками или радиусом");
        return 0;
    }
    const Vec3 axis = point1 - point0;
    const float length = glm::length(axis);
    const Vec3 mid = (point0 + point1) * 0.5f;
    // Bullet's capsule lies along Y: turn Y onto the segment.
    const Quat rot = length > 1e-6f ? math::FromToRotation(Vec3(0, 1, 0), axis / length) : Quat(1, 0, 0, 0);
    // The length between cap centres is just what Bullet expects: points (0,0,0) and (0,2,0) with
    // radius 0.5 give length 2, centre (0,1,0) and 3 from tip to tip.
    btCapsuleShape capsule(radius, length);
    return impl_->Overlap(capsule, btTransform(detail::ToBt(rot), detail::ToBt(mid)), results,
                          Filter(*this, layerMask, q));
}

}  // namespace sky
