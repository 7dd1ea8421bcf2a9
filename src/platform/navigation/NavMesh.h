#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshTypes.h"

namespace sky {

class Random;
struct BakedTiles;
struct NavMeshImpl;

// A baked navigation mesh and the queries on it. Every query is safe on an empty mesh:
// it returns false and leaves a zeroed result.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh with one baked from a triangle soup (three indices per triangle,
    // either winding). Bad triangles are skipped and counted; on failure the mesh is empty.
    NavMeshBakeResult Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavMeshBuildSettings& settings);
    // Replaces the mesh with tiles baked before (a cache hit); the mesh takes their data.
    NavMeshBakeResult Adopt(BakedTiles& tiles);
    void Clear();

    bool isValid() const;
    int tileCount() const;
    int polygonCount() const;  // walkable polygons
    float walkableArea() const;  // m², horizontal footprint

    // Nearest point of the mesh within maxDistance (a sphere around point).
    bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
    // Uniform over the walkable area; draws four values from random, mesh or not.
    bool RandomPoint(Random& random, Vec3& out) const;
    // Corners of the shortest path, both ends snapped within snapExtents (half sizes).
    // True only for a complete path; a partial one still fills corners up to the nearest
    // reachable point.
    bool CalculatePath(const Vec3& from, const Vec3& to, const Vec3& snapExtents, std::vector<Vec3>& corners,
                       NavMeshPathStatus* status = nullptr) const;
    // Walks the surface from `from` towards `to`; true when an edge of the mesh stops it.
    bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const;

    // Detour's objects, for the crowd inside this module.
    NavMeshImpl& impl() { return *impl_; }
    const NavMeshImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<NavMeshImpl> impl_;
};

}  // namespace sky
