#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace sky {

class World;

// Appends world-space triangles of every active, enabled, non-trigger collider whose
// object's layer is in layerMask and that has no dynamic (non-kinematic) rigidbody:
// boxes exactly, spheres and capsules as coarse polyhedra, meshes triangle by triangle.
// Character controllers are movers, not geometry, and are left out. Each triangle
// (a, b, c) faces outwards along cross(b - a, c - a); indices refer to `vertices`.
void CollectStaticTriangles(World& world, uint32_t layerMask, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace sky
