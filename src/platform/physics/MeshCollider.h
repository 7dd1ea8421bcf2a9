#pragma once
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace sky {

// Triangles in the collider's own space; three indices per triangle.
struct PhysicsMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

// A procedural triangle mesh. Static and kinematic use keeps the exact triangles,
// which are two-sided surfaces with no inside. `convex` uses the convex hull of the
// vertices instead; a mesh on a rigidbody is always treated as its hull. Set the
// mesh through SetMesh so the world notices the change; colliders may share one mesh.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderType::Mesh) {}

    bool convex = false;

    // Triangles with an index out of range and a trailing partial triangle are dropped with a log line.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    void SetMesh(std::shared_ptr<const PhysicsMesh> mesh);
    const std::shared_ptr<const PhysicsMesh>& mesh() const { return mesh_; }

    ColliderShapeDesc ShapeDesc() const override;

private:
    std::shared_ptr<const PhysicsMesh> mesh_;
    uint64_t revision_ = 0;
};

}  // namespace sky
