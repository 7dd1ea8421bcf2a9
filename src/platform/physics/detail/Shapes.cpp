// Bullet shapes from collider descriptions, with the transform's lossy scale baked in.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {
namespace {

// Smallest half extent or radius given to the box, sphere and capsule shapes, so that a zero size
// or scale cannot produce a degenerate one.
constexpr float kMinExtent = 1e-3f;
constexpr float kHullMargin = 0.01f;

// A usable length from possibly bad input; complains once per rebuild.
float Positive(float v, const Collider& c, const char* what) {
    // NaN, infinity, zero and negative values all fail this test and are replaced by kMinExtent.
    if (std::isfinite(v) && v > 0) return v;
    Log::Error(std::string(c.TypeName()) + ": " + what + " должен быть положительным (" + std::to_string(v) +
               "), используется " + std::to_string(kMinExtent));
    return kMinExtent;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// Rebuilds the Bullet shape of one slot from its description and scale. The caller gets no return
// value; a mesh that cannot be used is signalled through shapeFailed.
void PhysicsWorld::BuildShape(int idx, const Collider& c) {
    ColliderSlot& s = colliders_[idx];
    // The old shape is parked, not destroyed, so raw pointers to it stay valid while graveyard_
    // holds it. Its mesh storage goes along because a triangle shape reads from that memory.
    if (s.shape || s.mesh) graveyard_.push_back({std::move(s.mesh), std::move(s.shape)});
    // Only the controller case creates a sweep shape, so a slot that changes type must not keep
    // the old one.
    s.sweepShape.reset();
    s.shapeFailed = false;
    const ColliderShapeDesc& d = s.desc;
    // Primitives ignore mirroring and use the absolute scale. The mesh case reads the signed
    // s.scale instead, so mirrored meshes stay mirrored.
    const Vec3 scale = glm::abs(s.scale);

    switch (d.type) {
        case ColliderType::Box: {
            if (!(d.size.x > 0 && d.size.y > 0 && d.size.z > 0) || !std::isfinite(d.size.x + d.size.y + d.size.z))
                Log::Error("BoxCollider: размер должен быть положительным, используется модуль размера");
            // Bullet wants half extents: size (2, 0, 4) at scale 1 gives (1, 0, 2), and the floor
            // below turns the 0 into 0.001.
            Vec3 half = glm::abs(d.size * scale) * 0.5f;
            if (!std::isfinite(half.x + half.y + half.z)) half = Vec3(kMinExtent);
            half = glm::max(half, Vec3(kMinExtent));
            // The margin is a quarter of the thinnest half extent, capped at 0.04: a half of 0.1
            // gives 0.025, and a half of 1 gives 0.04.
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Small boxes keep their true size: the rounding margin lives inside the box.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            s.shape = std::move(box);
            break;
        }
        case ColliderType::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            float r = Positive(d.radius, c, "радиус") * std::max({scale.x, scale.y, scale.z});
            s.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
            break;
        }
        case ColliderType::Capsule: {
            int axis = d.direction;
            if (axis < 0 || axis > 2) {
                Log::Error("CapsuleCollider: direction должен быть 0, 1 или 2 (" + std::to_string(axis) +
                           "), используется 1");
                axis = 1;
            }
            float r = Positive(d.radius, c, "радиус");
            float h = std::max(0.0f, std::isfinite(d.height) ? d.height : 0.0f);
            // The radius follows the larger scale of the two axes across the capsule; the height
            // follows the axis along it.
            const float rs = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z)
                                                                              : MaxAbs(scale.x, scale.y);
            r = std::max(r * rs, kMinExtent);
            // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 gives 1,
            // and a height below the diameter gives 0, which is a sphere.
            const float cyl = std::max(0.0f, h * scale[axis] - 2 * r);
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            break;
        }
        case ColliderType::Controller: {
            float r = std::max(Positive(d.radius, c, "радиус") * MaxAbs(scale.x, scale.z), kMinExtent);
            float h = std::max(0.0f, std::isfinite(d.height) ? d.height : 0.0f) * scale.y;
            float skin = d.skinWidth;
            if (!(skin >= 0) || !std::isfinite(skin)) {
                Log::Error("CharacterController: skinWidth не может быть отрицательным, используется 0");
                skin = 0;
            }
            const float cyl = std::max(0.0f, h - 2 * r);
            s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            // The same segment with a wider radius, so the swept capsule exceeds the solid one by
            // the skin on every side. Radius 0.5 with skin 0.1 sweeps at 0.6.
            s.sweepShape = std::make_unique<btCapsuleShape>(r + skin, cyl);
            s.sweepRadius = r + skin;
            // Distance from the capsule's centre to the centre of either cap.
            s.halfSegment = cyl * 0.5f;
            break;
        }
        case ColliderType::Mesh: {
            const auto& mc = static_cast<const MeshCollider&>(c);
            const auto& mesh = mc.mesh();
            if (!mesh || mesh->vertices.empty() || mesh->indices.size() < 3) {
                Log::Warning("MeshCollider: меш не задан, коллайдер не участвует в физике");
                // s.shape is already empty at this point, so the slot ends up without a shape and
                // with this flag set.
                s.shapeFailed = true;
                return;
            }
            // On a rigid body (or when asked) the hull stands in for the triangles.
            if (mc.convex || s.ownerKind == OwnerKind::Body) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounding box update, which recalcLocalAabb then does
                // once for all points.
                for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(v * s.scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                s.shape = std::move(hull);
                break;
            }
            // Bullet keeps pointers to the vertex and index arrays and does not copy them, so the
            // slot needs its own storage that lives as long as the shape.
            auto storage = std::make_unique<MeshStorage>();
            storage->vertices.reserve(mesh->vertices.size() * 3);
            for (const Vec3& v : mesh->vertices) {
                const Vec3 p = v * s.scale;
                storage->vertices.insert(storage->vertices.end(), {p.x, p.y, p.z});
            }
            storage->indices = mesh->indices;
            btIndexedMesh part;
            // Integer division drops an incomplete last triangle: 7 indices make 2 triangles.
            part.m_numTriangles = static_cast<int>(storage->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(mesh->vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->vertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            storage->array = std::make_unique<btTriangleIndexVertexArray>();
            storage->array->addIndexedMesh(part, PHY_INTEGER);
            // The constructor builds the tree from the array, so the mesh part must be added
            // beforehand.
            s.shape = std::make_unique<btBvhTriangleMeshShape>(storage->array.get(), true);
            // Moving the unique_ptr does not move the storage itself, so the pointers given to
            // Bullet remain valid.
            s.mesh = std::move(storage);
            break;
        }
    }
}

}  // namespace sky::detail
