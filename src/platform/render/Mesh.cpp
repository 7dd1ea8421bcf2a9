/*
 * Holds a mesh's vertices, optional per-vertex arrays, triangle indices and bounds, and keeps them
 * consistent as they are replaced. Vertices must be set first, because normals, uv, colours and
 * indices are checked against the current vertex count. A rejected array leaves the mesh and its
 * version as they were, while an accepted one draws a new version from a counter shared by all
 * meshes.
 */
#include "platform/render/Mesh.h"

#include <atomic>

#include "platform/core/Log.h"

namespace sky {
namespace {
std::atomic<uint64_t> g_meshVersions{0};
}

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    return "Cube";
}

void Mesh::Touch() { version_ = ++g_meshVersions; }

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    // Arrays whose length still fits are kept even though the positions are new, so after moving
    // vertices call RecalculateNormals if the shape has changed.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    RecalculateBounds();
    Touch();
}

bool Mesh::SetTriangles(std::vector<uint32_t> t) {
    if (t.size() % 3 != 0) {
        Log::Error("Mesh: число индексов треугольников не кратно 3 (" + name + ")");
        return false;
    }
    // Every index is checked before anything is stored, so a bad one near the end cannot leave a
    // half-replaced list.
    for (uint32_t i : t) {
        if (i >= vertices_.size()) {
            Log::Error("Mesh: индекс треугольника вне диапазона вершин (" + name + ")");
            return false;
        }
    }
    triangles_ = std::move(t);
    Touch();
    return true;
}

template <class T>
static bool SameLength(const std::vector<T>& v, size_t n, const std::string& meshName, const char* what) {
    // Empty is accepted for any vertex count; it is how a caller removes normals, uv or colours.
    if (v.empty() || v.size() == n) return true;
    Log::Error(std::string("Mesh: длина массива ") + what + " не совпадает с числом вершин (" + meshName + ")");
    return false;
}

bool Mesh::SetNormals(std::vector<Vec3> n) {
    if (!SameLength(n, vertices_.size(), name, "нормалей")) return false;
    normals_ = std::move(n);
    Touch();
    return true;
}

bool Mesh::SetUV(std::vector<Vec2> uv) {
    if (!SameLength(uv, vertices_.size(), name, "uv")) return false;
    uv_ = std::move(uv);
    Touch();
    return true;
}

bool Mesh::SetColors(std::vector<Color> c) {
    if (!SameLength(c, vertices_.size(), name, "цветов")) return false;
    colors_ = std::move(c);
    Touch();
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Clockwise front faces: (b - a) x (c - a) points out of the front.
        Vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product's length is twice the triangle's area, so adding it unnormalised does
        // the weighting: a face of area 2 pulls a shared vertex twice as hard as one of area 1.
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    // +Y is the fallback for sums without a direction, as at a vertex that no triangle uses.
    for (auto& v : n) v = math::SafeNormalize(v, Vec3(0, 1, 0));
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 5 to 7 give 5..7, not
    // 0..7. The version is not advanced here; SetVertices does that itself afterwards.
    Vec3 mn = vertices_[0], mx = vertices_[0];
    for (const auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    Touch();
}

}  // namespace sky
