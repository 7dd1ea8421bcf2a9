/*
 * Static shortcuts to the physics of the current world. Calls look the system up through Current()
 * and forward their arguments; without a system they log an error and return a neutral value such
 * as false, 0, an empty list or zero gravity, while setters do nothing. Some queries are built on
 * others here: Linecast on Raycast, and the Check functions on the Overlap ones.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {

// Looked up afresh on each call, so the shortcuts follow a change of current world. There is no
// once-only guard: calling them repeatedly without a world logs each time.
PhysicsSystem* Physics::Current() {
    World* w = World::Current();
    PhysicsSystem* ps = w ? w->GetSystem<PhysicsSystem>() : nullptr;
    if (!ps) Log::Error("Physics: нет текущего мира с физикой");
    return ps;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QTI q) {
    auto* ps = Current();
    // Without physics the call stops at the null test and hit keeps whatever the caller had in it,
    // so read it only after true.
    return ps && ps->Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

// Runs the same query as the overload above and throws the hit away.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, QTI q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QTI q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

// Allocates a new vector per call; the overload that fills a caller's vector can reuse its
// capacity.
std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QTI q) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, q);
    return hits;
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, uint32_t layerMask, QTI q) {
    // Cleared before the lookup, so old hits don't survive when there is no physics.
    results.clear();
    auto* ps = Current();
    return ps ? ps->RaycastAll(origin, direction, results, maxDistance, layerMask, q) : 0;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask, QTI q) {
    const Vec3 d = end - start;
    const float length = glm::length(d);
    // Written as a negated comparison so that a NaN length is refused too; it also prevents the
    // division by zero below.
    if (!(length > 0)) return false;  // a point crosses nothing
    // The unit direction makes maxDistance the segment's own length: from (0, 0, 0) to (0, 0, 5)
    // it casts along (0, 0, 1) for at most 5, so nothing past end counts.
    return Raycast(start, d / length, hit, length, layerMask, q);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask, QTI q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QTI q) {
    auto* ps = Current();
    return ps && ps->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, q);
}

// The list holds plain pointers that do not keep the colliders alive; use it before any of them
// can be destroyed.
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, QTI q) {
    std::vector<Collider*> out;
    if (auto* ps = Current()) ps->OverlapSphere(center, radius, out, layerMask, q);
    return out;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                               uint32_t layerMask, QTI q) {
    std::vector<Collider*> out;
    if (auto* ps = Current()) ps->OverlapCapsule(point0, point1, radius, out, layerMask, q);
    return out;
}

// Collects the overlapping colliders into a temporary list just to see whether it is empty, so it
// costs as much as OverlapSphere. The default masks differ, though: this one leaves out the
// "Ignore Raycast" layer while OverlapSphere takes all layers, so the two can disagree when called
// without a mask.
bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, QTI q) {
    return !OverlapSphere(center, radius, layerMask, q).empty();
}

// Same approach and same difference in default mask as CheckSphere, with OverlapCapsule.
bool Physics::CheckCapsule(const Vec3& point0, const Vec3& point1, float radius, uint32_t layerMask, QTI q) {
    return !OverlapCapsule(point0, point1, radius, layerMask, q).empty();
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (auto* ps = Current()) ps->IgnoreCollision(a, b, ignore);
}

// False can mean either that the pair is not ignored or that there is no physics to ask.
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    auto* ps = Current();
    return ps && ps->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (auto* ps = Current()) ps->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    auto* ps = Current();
    return ps && ps->GetIgnoreLayerCollision(layerA, layerB);
}

// A zero vector is also the answer without physics, so it does not prove that gravity is switched
// off.
Vec3 Physics::gravity() {
    auto* ps = Current();
    return ps ? ps->gravity() : Vec3(0);
}

void Physics::SetGravity(const Vec3& g) {
    if (auto* ps = Current()) ps->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    auto* ps = Current();
    return ps && ps->queriesHitTriggers;
}

// Changes the setting of the current world's system only, and is lost without one.
void Physics::SetQueriesHitTriggers(bool value) {
    if (auto* ps = Current()) ps->queriesHitTriggers = value;
}

// Call this after moving objects when a query must see the new positions before the next fixed
// step.
void Physics::SyncTransforms() {
    if (auto* ps = Current()) ps->SyncTransforms();
}

}  // namespace sky
