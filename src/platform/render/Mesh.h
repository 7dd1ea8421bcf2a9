#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace sky {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
const char* PrimitiveTypeName(PrimitiveType type);

// Triangles of a surface, wound clockwise when seen from the front (the left-handed
// world's convention); the renderer owns any translation to the GPU's winding.
class Mesh {
public:
    std::string name = "Mesh";

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }  // empty: none
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    const Bounds& bounds() const { return bounds_; }

    // Setting vertices recomputes the bounds; normals of another length are dropped.
    void SetVertices(std::vector<Vec3> v);
    // Rejects (logs, keeps the old list) a count not divisible by 3 or an index out of range.
    bool SetTriangles(std::vector<uint32_t> t);
    bool SetNormals(std::vector<Vec3> n);
    bool SetUV(std::vector<Vec2> uv);
    bool SetColors(std::vector<Color> c);
    // Smooth normals from the faces that share each vertex (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    void Clear();
    size_t triangleCount() const { return triangles_.size() / 3; }

    // Changes on every edit; unique across meshes, so GPU caches may key on it.
    uint64_t version() const { return version_; }

    // Fresh meshes of the given sizes, centred on the origin.
    static std::shared_ptr<Mesh> CreateBox(const Vec3& size = Vec3(1));
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // height is the full length, caps included.
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                               int capRings = 6);
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Lies in XZ facing +Y.
    static std::shared_ptr<Mesh> CreatePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
    // Lies in XY facing -Z, so a camera looking along +Z sees its front.
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);
    // The shared unit primitive (cube 1 m, sphere 1 m across, capsule and cylinder 2 m
    // tall and 1 m across, plane 10 m, quad 1 m). Shared meshes never change.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

private:
    void Touch();
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace sky
