/*
 * Ties a collider's life to the world's physics and works out its world-space box. Enabling
 * registers it, disabling unregisters it and destruction makes physics forget it. The box starts
 * from the same local descriptor that ShapeDesc returns, with the transform's scale, rotation and
 * position applied afterwards.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky {
namespace {

// Atomic, so colliders built on different threads still get distinct ids; the first id is 1.
std::atomic<uint64_t> g_nextColliderId{1};

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Box around a capsule whose end spheres sit at a and b. The component-wise min and max make the
// order of the ends irrelevant.
Bounds AroundSegment(const Vec3& a, const Vec3& b, float r) {
    return Bounds::FromMinMax(glm::min(a, b) - Vec3(r), glm::max(a, b) + Vec3(r));
}

}  // namespace

Collider::Collider(ColliderType type) : type_(type), id_(g_nextColliderId.fetch_add(1)) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
    if (auto* ps = world().GetSystem<PhysicsSystem>()) ps->impl().Register(*this);
    else Log::Warning(std::string(TypeName()) + ": в мире нет физики, коллайдер не участвует");
}

void Collider::OnDisable() {
    if (auto* ps = world().GetSystem<PhysicsSystem>()) ps->impl().Unregister(*this);
}

void Collider::OnDestroy() {
    if (auto* ps = world().GetSystem<PhysicsSystem>()) ps->impl().Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (type_ == ColliderType::Controller) return nullptr;
    Rigidbody* rb = gameObject().GetComponentInParent<Rigidbody>();
    // A disabled body gives null here; the search is not repeated further up the hierarchy.
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider::bounds() const {
    const ColliderShapeDesc d = ShapeDesc();
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    // Scale, then rotate, then translate: a centre of (0, 1, 0) under scale 2 without rotation
    // lands 2 above the position.
    const Vec3 c = p + r * (d.center * s);
    switch (d.type) {
        case ColliderType::Box: return Bounds(d.center, d.size).Transformed(t.localToWorldMatrix());
        case ColliderType::Sphere: {
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5
            // with scale (1, 2, 3) gives 1.5. Absolute values keep mirrored objects positive.
            const float rad = std::fabs(d.radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            return Bounds(c, Vec3(2 * rad));
        }
        case ColliderType::Capsule: {
            // An axis outside 0 to 2 falls back to Y, which also keeps the indexing of s and dir
            // below in range.
            const int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
            const float rs = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
            const float rad = std::fabs(d.radius) * rs;
            // Distance from the centre to each end sphere's centre: height 2 and radius 0.5 at
            // scale 1 give 1 - 0.5 = 0.5. A height shorter than the diameter clamps to 0, leaving
            // a sphere.
            const float half = std::max(0.0f, std::fabs(d.height * s[axis]) * 0.5f - rad);
            Vec3 dir(0);
            dir[axis] = 1;
            const Vec3 e = r * dir * half;
            return AroundSegment(c - e, c + e, rad);
        }
        case ColliderType::Controller: {
            // The rotation turns only the centre offset; the capsule itself stays along world Y
            // however the object is tilted.
            const float rad = std::fabs(d.radius) * MaxAbs(s.x, s.z);
            const float half = std::max(0.0f, std::fabs(d.height * s.y) * 0.5f - rad);
            return AroundSegment(c - Vec3(0, half, 0), c + Vec3(0, half, 0), rad);
        }
        case ColliderType::Mesh: {
            const auto& mesh = static_cast<const MeshCollider*>(this)->mesh();
            if (!mesh || mesh->vertices.empty()) return Bounds(p, Vec3(0));
            const Mat4 m = t.localToWorldMatrix();
            // Starts inverted so the first vertex sets both corners. Transforming each vertex
            // gives a tighter box on a rotated mesh than transforming its local box would, at a
            // cost that grows with the vertex count on each call.
            Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
            for (const Vec3& v : mesh->vertices) {
                const Vec3 w = Vec3(m * Vec4(v, 1));
                mn = glm::min(mn, w);
                mx = glm::max(mx, w);
            }
            return Bounds::FromMinMax(mn, mx);
        }
    }
    return Bounds(p, Vec3(0));
}

ColliderShapeDesc BoxCollider::ShapeDesc() const {
    ColliderShapeDesc d;
    d.type = ColliderType::Box;
    d.center = center;
    d.size = size;
    return d;
}

ColliderShapeDesc SphereCollider::ShapeDesc() const {
    ColliderShapeDesc d;
    d.type = ColliderType::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

ColliderShapeDesc CapsuleCollider::ShapeDesc() const {
    ColliderShapeDesc d;
    d.type = ColliderType::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

}  // namespace sky
