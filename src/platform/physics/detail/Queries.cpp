// Ray casts, sphere casts and overlap tests.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {
namespace {

// True when no component is NaN or infinite, so one bad coordinate is enough for CheckRay to turn
// a ray down.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One accepted hit, shared by the ray and sweep callbacks. A slot of -1 means nothing was hit, and
// callers test it before they index colliders_. The fraction runs from 0 at the start of the cast
// to 1 at its end, and triangle stays -1 when the hit has no triangle of its own.
struct RayHit {
    int slot = -1;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// For a child of a compound, Bullet stores the child's index in m_triangleIndex and marks it with
// a shape part of -1. That index must not be reported as a triangle, so such hits, and hits with
// no shape info, give -1.
int TriangleOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart != -1 ? info->m_triangleIndex : -1;
}

// Keeps the nearest hit that passes the filter. Filtering happens twice: needsCollision rejects
// whole objects before Bullet tests them, and addSingleResult rejects single colliders once the
// struck part is known.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(const PhysicsWorld& w, const QueryFilter& f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.QueryCandidate(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int s = world.ResolveRayShape(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the current fraction leaves the ray at its present length, so a rejected
        // collider does not hide what lies behind it.
        if (s < 0 || !world.QueryColliderPasses(s, filter)) return m_closestHitFraction;
        // Shortening the ray here makes Bullet skip anything farther. Without it, a later and more
        // distant hit could overwrite a nearer one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit.slot = s;
        hit.fraction = r.m_hitFraction;
        // A local normal needs only the rotation of the object, since a direction has no position
        // to translate.
        hit.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.triangle = TriangleOf(r.m_localShapeInfo);
        return r.m_hitFraction;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    RayHit hit;
};

// Gathers every passing collider along the ray in no particular order; RaycastAll sorts them
// afterwards.
struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const PhysicsWorld& w, const QueryFilter& f, std::vector<RayHit>& h) : world(w), filter(f), hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.QueryCandidate(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int s = world.ResolveRayShape(r.m_collisionObject, r.m_localShapeInfo);
        if (s < 0 || !world.QueryColliderPasses(s, filter)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RayHit h;
        h.slot = s;
        h.fraction = r.m_hitFraction;
        h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.triangle = TriangleOf(r.m_localShapeInfo);
        // One hit per collider: a mesh reports every triangle it crosses.
        auto it = std::find_if(hits.begin(), hits.end(), [s](const RayHit& x) { return x.slot == s; });
        // A second hit on the same slot replaces the first only when it is nearer. Crossings at
        // 0.6 and then 0.2 leave one entry at 0.2.
        if (it == hits.end()) hits.push_back(h);
        else if (h.fraction < it->fraction) *it = h;
        // m_closestHitFraction is never lowered in this callback, so the ray keeps its full length
        // and colliders behind the first one are still reported.
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    std::vector<RayHit>& hits;
};

// The sweep counterpart of ClosestRay, which also records the contact point.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const PhysicsWorld& w, const QueryFilter& f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.QueryCandidate(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A cast that starts overlapping a collider does not hit it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const int s = world.ResolveRayShape(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (s < 0 || !world.QueryColliderPasses(s, filter)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.slot = s;
        hit.fraction = r.m_hitFraction;
        hit.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.triangle = TriangleOf(r.m_localShapeInfo);
        // Despite its name, Bullet fills this point in world space, so it is stored without a
        // transform.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    RayHit hit;
    btVector3 point{0, 0, 0};
};

// Collects the objects whose broadphase boxes meet the tested box. A negative obstaclesOf takes
// them all; otherwise ObstacleCandidate decides for that slot.
struct NearbyCollector : btBroadphaseAabbCallback {
    NearbyCollector(const PhysicsWorld& w, int s, std::vector<NearbyObject>& o) : world(w), obstaclesOf(s), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obstaclesOf < 0 || world.ObstacleCandidate(obstaclesOf, o))
            out.push_back({o, o->getCollisionShape(), o->getWorldTransform()});
        return true;
    }
    const PhysicsWorld& world;
    int obstaclesOf;
    std::vector<NearbyObject>& out;
};

// Turns contact points between the probe and another object into a list of distinct collider
// slots. The result is in found, and the returned 0 carries no information.
struct OverlapTest : btCollisionWorld::ContactResultCallback {
    OverlapTest(const PhysicsWorld& w, const QueryFilter& f, const btCollisionObject* s, std::vector<int>& o)
        : world(w), filter(f), self(s), found(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.QueryCandidate(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // A positive distance is a gap between the surfaces, so the shapes do not overlap at this
        // point. Exactly touching, at 0, counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side, so the other object and its matching child
        // index are picked together. Mixing the sides would resolve the wrong collider.
        const bool selfFirst = w0->getCollisionObject() == self;
        const int s = world.Resolve(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                    selfFirst ? i1 : i0);
        if (s < 0 || !world.QueryColliderPasses(s, filter)) return 0;
        if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    const btCollisionObject* self;
    std::vector<int>& found;
};

}  // namespace

// Turns an infinite or huge distance into one that ends just past everything in the
// world, so the hit fraction keeps its precision.
static float ReachWithinWorld(const btBroadphaseInterface& bp, const Vec3& origin, const Vec3& dir, float maxDistance,
                              float radius = 0) {
    // The bounds grow by the cast radius, because a sphere can touch an object while its centre
    // travels outside the box. With a top at 10 and radius 1, a centre at 10.5 still counts.
    btVector3 mn, mx;
    bp.getBroadphaseAabb(mn, mx);
    mn -= btVector3(radius, radius, radius);
    mx += btVector3(radius, radius, radius);
    float tExit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // The ray is parallel to this pair of planes: outside them it can never enter, and inside
        // them they set no limit. Skipping the axis also avoids dividing by almost zero.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < mn[i] || origin[i] > mx[i]) return 0;
            continue;
        }
        float t0 = (mn[i] - origin[i]) / dir[i], t1 = (mx[i] - origin[i]) / dir[i];
        // The larger value is where the ray leaves this pair of planes, and the smallest of those
        // is where it leaves the box. From 0 along +x in a box from -10 to 10, the values are -10
        // and 10, so tExit is 10.
        tExit = std::min(tExit, std::max(t0, t1));
    }
    // A zero or negative exit means that the box lies behind the origin or that the ray just
    // leaves it, so there is nothing to test.
    if (!(tExit > 0)) return 0;
    // With tExit 10, an infinite maxDistance becomes 11, while a maxDistance of 5 stays 5.
    return std::min(maxDistance, tExit + 1.0f);
}

// Validates a ray and writes its unit direction. Bad numbers are logged, whereas a zero or
// negative maxDistance returns false quietly. The comparisons are written so that NaN fails them.
static bool CheckRay(const Vec3& origin, const Vec3& dir, float maxDistance, Vec3& unit) {
    const float len = glm::length(dir);
    if (!Finite(origin) || !Finite(dir) || !(len > 1e-12f) || std::isnan(maxDistance)) {
        Log::Error("Physics: недопустимый луч (нулевое направление или нечисловые значения)");
        return false;
    }
    // With a unit direction, a parameter along the ray equals a distance in world units, which the
    // callers rely on when they scale fractions by the reach.
    unit = dir / len;
    return maxDistance > 0;
}

// Finds the nearest collider along the ray. On a false return hit is left untouched, so callers
// must check the result before reading it.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, RaycastHit& hit, float maxDistance,
                           const QueryFilter& f) {
    Vec3 d;
    if (!CheckRay(origin, dir, maxDistance, d)) return false;
    // Comes before the bounds are read, so that the reach and the test itself work on the same
    // flushed state.
    FlushPending();
    const float reach = ReachWithinWorld(*broadphase_, origin, d, maxDistance);
    if (!(reach > 0)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
    ClosestRay cb(*this, f);
    world_->rayTest(from, to, cb);
    if (cb.hit.slot < 0) return false;
    // The fraction is relative to the shortened reach, not to maxDistance. A fraction of 0.25 over
    // a reach of 11 is a distance of 2.75.
    hit.distance = cb.hit.fraction * reach;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::normalize(ToVec(cb.hit.normal));
    hit.triangleIndex = cb.hit.triangle;
    hit.hitCollider = colliders_[cb.hit.slot].collider;
    return true;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& dir, std::vector<RaycastHit>& out, float maxDistance,
                             const QueryFilter& f) {
    // Cleared before validation, so a rejected ray leaves an empty list and not the results of an
    // earlier call.
    out.clear();
    Vec3 d;
    if (!CheckRay(origin, dir, maxDistance, d)) return 0;
    FlushPending();
    const float reach = ReachWithinWorld(*broadphase_, origin, d, maxDistance);
    if (!(reach > 0)) return 0;
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
    std::vector<RayHit> hits;
    AllRays cb(*this, f, hits);
    world_->rayTest(from, to, cb);
    // Nearest first. Equal fractions fall back to the collider id, so ties do not depend on the
    // order in which Bullet reported them.
    std::sort(hits.begin(), hits.end(), [this](const RayHit& a, const RayHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : colliders_[a.slot].id < colliders_[b.slot].id;
    });
    for (const RayHit& h : hits) {
        RaycastHit r;
        r.distance = h.fraction * reach;
        r.point = origin + d * r.distance;
        r.normal = glm::normalize(ToVec(h.normal));
        r.triangleIndex = h.triangle;
        r.hitCollider = colliders_[h.slot].collider;
        out.push_back(r);
    }
    return static_cast<int>(out.size());
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& dir, RaycastHit& hit, float maxDistance,
                              const QueryFilter& f) {
    // Written as a negation so that NaN lands here too. A radius of exactly 0 becomes a plain ray
    // without a message, while negative or NaN radii are logged first.
    if (!(radius > 0)) {
        if (!(radius == 0)) Log::Error("Physics: SphereCast с недопустимым радиусом, выполняется луч");
        return Raycast(origin, dir, hit, maxDistance, f);
    }
    Vec3 d;
    if (!CheckRay(origin, dir, maxDistance, d)) return false;
    FlushPending();
    const float reach = ReachWithinWorld(*broadphase_, origin, d, maxDistance, radius);
    if (!(reach > 0)) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * reach));
    ClosestSweep cb(*this, f);
    world_->convexSweepTest(&sphere, from, to, cb, 0);
    if (cb.hit.slot < 0) return false;
    btVector3 n = cb.hit.normal.safeNormalize();
    if (n.dot(ToBt(d)) > 0) n = -n;  // two-sided triangles may answer either way
    // This is how far the sphere's centre travels before contact. A sphere of radius 0.5 aimed
    // straight at a wall 3 away reports 2.5.
    hit.distance = cb.hit.fraction * reach;
    hit.point = ToVec(cb.point);
    hit.normal = ToVec(n);
    hit.triangleIndex = cb.hit.triangle;
    hit.hitCollider = colliders_[cb.hit.slot].collider;
    return true;
}

void PhysicsWorld::NearbyObjects(const btVector3& mn, const btVector3& mx, int obstaclesOf,
                                 std::vector<NearbyObject>& out) const {
    out.clear();
    NearbyCollector collect(*this, obstaclesOf, out);
    broadphase_->aabbTest(mn, mx, collect);
    // Sorted by address so that the same set of objects gives the same list whatever order the
    // tree was walked in; Overlap compares these lists. std::less orders unrelated pointers, which
    // a plain < does not guarantee.
    std::sort(out.begin(), out.end(),
              [](const NearbyObject& a, const NearbyObject& b) { return std::less<>()(a.object, b.object); });
}

// Lists the colliders touching a convex shape at a pose. Results are remembered in overlapMemos_,
// and the narrow tests are repeated only when no entry matches the current inputs.
int PhysicsWorld::Overlap(btConvexShape& shape, const btTransform& pose, std::vector<Collider*>& out,
                          const QueryFilter& f) {
    out.clear();
    FlushPending();
    // The probe is a temporary that is not added to the world; contactPairTest takes it directly.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    // The objects Bullet's own overlap test would look at: those whose boxes touch the probe's.
    btVector3 mn, mx, extentMin, extentMax;
    shape.getAabb(pose, mn, mx);
    // The box at identity describes the shape's size apart from its pose, and it serves as part of
    // the memo key.
    shape.getAabb(btTransform::getIdentity(), extentMin, extentMax);
    NearbyObjects(mn, mx, -1, queryNear_);
    // An entry is reused only if shape, pose, filter, placement counter and nearby objects all
    // match. The shape's address is not compared, so a newly built but equal shape can match.
    const auto same = [&](const OverlapMemo& m) {
        return m.valid && m.shapeType == shape.getShapeType() && m.extentMin == extentMin && m.extentMax == extentMax &&
               m.margin == shape.getMargin() && m.pose == pose && m.filter == f && m.placement == placementChanges_ &&
               m.near == queryNear_;
    };
    auto memo = std::find_if(overlapMemos_.begin(), overlapMemos_.end(), same);
    if (memo == overlapMemos_.end()) {
        // Entries are overwritten in turn. With 4 entries, a counter of 5 would pick index 1.
        memo = overlapMemos_.begin() + static_cast<std::ptrdiff_t>(nextOverlapMemo_++ % overlapMemos_.size());
        // OverlapTest appends and looks for duplicates here, so slots left from the old entry
        // would leak into the new result.
        memo->found.clear();
        OverlapTest cb(*this, f, &probe, memo->found);
        // contactPairTest does not consult needsCollision, so the object filter has to be applied
        // by hand.
        for (const NearbyObject& n : queryNear_)
            if (QueryCandidate(n.object, f)) world_->contactPairTest(&probe, const_cast<btCollisionObject*>(n.object), cb);
        std::sort(memo->found.begin(), memo->found.end(),
                  [this](int a, int b) { return colliders_[a].id < colliders_[b].id; });
        memo->valid = true;
        memo->shapeType = shape.getShapeType();
        memo->extentMin = extentMin;
        memo->extentMax = extentMax;
        memo->margin = shape.getMargin();
        memo->pose = pose;
        memo->filter = f;
        memo->placement = placementChanges_;
        // Swapping hands the list over without copying it. It must follow the loop above, which
        // still reads queryNear_.
        memo->near.swap(queryNear_);
    }
    // Both new and remembered results pass through here. A slot whose collider no longer resolves
    // is skipped, so the count may be smaller than found.
    for (int s : memo->found)
        if (Collider* c = colliders_[s].collider.Get()) out.push_back(c);
    return static_cast<int>(out.size());
}

}  // namespace sky::detail
