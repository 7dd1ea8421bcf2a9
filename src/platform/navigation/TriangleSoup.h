#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace sky {

// Triangles by index, the form the navigation bake reads. Scene code and tests build
// walkable geometry with it without a physics world.
struct TriangleSoup {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    // A closed axis-aligned box, faces wound outwards.
    void AddBox(const Vec3& center, const Vec3& size);
    // A quad a-b-c-d (two triangles).
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    void Append(const TriangleSoup& other);
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace sky
