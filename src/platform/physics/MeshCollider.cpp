/*
 * Stores a triangle mesh for a collider after checking its indices, and stamps it with a new
 * revision. Both ways of setting a mesh end in the shared-pointer overload, so neither skips the
 * check.
 */
#include "platform/physics/MeshCollider.h"

#include <atomic>
#include <string>

#include "platform/core/Log.h"

namespace sky {
namespace {
// Shared by the whole process, so two assignments never get the same revision. It starts at 1,
// leaving 0 for a collider whose mesh was never set.
std::atomic<uint64_t> g_meshRevision{1};

// Keeps the whole triangles whose indices are in range.
std::shared_ptr<const PhysicsMesh> Validated(std::shared_ptr<const PhysicsMesh> mesh) {
    if (!mesh) return mesh;
    const int n = static_cast<int>(mesh->vertices.size());
    bool ok = mesh->indices.size() % 3 == 0;
    for (size_t i = 0; ok && i < mesh->indices.size(); ++i) ok = mesh->indices[i] >= 0 && mesh->indices[i] < n;
    // A valid mesh is returned as the same object, so colliders given one mesh go on sharing it.
    if (ok) return mesh;
    // The source is const and may be shared, so repairs go into a copy. It keeps all vertices,
    // even unused ones, so that the surviving indices still point at the right places.
    auto fixed = std::make_shared<PhysicsMesh>();
    fixed->vertices = mesh->vertices;
    int dropped = 0;
    // With 7 indices this visits 0 and 3 and leaves out index 6, the partial triangle.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const int a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < 0 || a >= n || b < 0 || b >= n || c < 0 || c >= n) {
            ++dropped;
            continue;
        }
        fixed->indices.insert(fixed->indices.end(), {a, b, c});
    }
    Log::Warning("MeshCollider: отброшено треугольников с неверными индексами: " + std::to_string(dropped) +
                 (mesh->indices.size() % 3 ? ", лишние индексы в конце отброшены" : ""));
    return fixed;
}
}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    SetMesh(std::shared_ptr<const PhysicsMesh>(std::move(mesh)));
}

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    mesh_ = Validated(std::move(mesh));
    // Advances even when the same mesh, or null, is set again.
    revision_ = g_meshRevision.fetch_add(1);
}

ColliderShapeDesc MeshCollider::ShapeDesc() const {
    ColliderShapeDesc d;
    d.type = ColliderType::Mesh;
    d.convex = convex;
    d.meshRevision = revision_;
    return d;
}

}  // namespace sky
