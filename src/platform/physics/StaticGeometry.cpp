/*
 * Turns the colliders of a world that count as fixed geometry into one triangle list in world
 * space. CollectStaticTriangles filters the colliders, works out each one's scaled dimensions and
 * passes them to a builder for its shape. The builders append to the caller's vectors through Out,
 * so indices are offset by the vertices already there and several calls can fill the same list.
 * Boxes and round shapes get their winding from a point inside them, while meshes keep their own.
 */
#include "platform/physics/StaticGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {
namespace {

constexpr int kSegments = 12;   // around the axis
constexpr int kHalfRings = 3;   // from the equator to a pole, pole excluded

struct Out {
    std::vector<Vec3>& v;
    std::vector<int>& i;
    // Adds (a, b, c) turned so that it faces away from `inside`.
    void Tri(int a, int b, int c, const Vec3& inside) {
        // The normal should point the same way as the line from the inside point to the triangle's
        // centre; a negative dot product means it points inwards, and swapping two corners
        // reverses it. This relies on the shape being convex around that point.
        const Vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        const Vec3 centroid = (v[a] + v[b] + v[c]) / 3.0f;
        if (glm::dot(n, centroid - inside) < 0) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
};

void AddBox(Out& out, const Mat4& m, const Vec3& center, const Vec3& size) {
    const int base = static_cast<int>(out.v.size());
    const Vec3 h = size * 0.5f;
    for (int k = 0; k < 8; ++k) {
        // Bits 0, 1 and 2 of k choose the positive side on x, y and z: k = 5 is (+x, -y, +z).
        const Vec3 corner(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
        out.v.push_back(Vec3(m * Vec4(center + corner, 1)));
    }
    // An affine matrix keeps the centre inside the box even when it mirrors or shears, so Tri
    // still finds the outward side.
    const Vec3 inside = Vec3(m * Vec4(center, 1));
    // Each face: the four corners sharing one bit value, in order around the face.
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes give the order around the face. For axis 1, bit = 2, u = 4 and w = 1,
        // so the positive side visits corners 2, 6, 7, 3, each differing from the next by one bit.
        const int bit = 1 << axis, u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int o = side ? bit : 0;
            const int q[4] = {base + o, base + (o | u), base + (o | u | w), base + (o | w)};
            out.Tri(q[0], q[1], q[2], inside);
            out.Tri(q[0], q[2], q[3], inside);
        }
    }
}

// A sphere (half = 0) or a capsule whose cap centres are centre ± axis * half.
void AddCapsule(Out& out, const Vec3& center, const Vec3& axis, float half, float radius) {
    // The cross product needs a helper that is not nearly parallel to the axis, or normalize would
    // divide by almost zero. The axis itself must be of unit length.
    Vec3 u = std::fabs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0)))
                                      : glm::normalize(glm::cross(axis, Vec3(1, 0, 0)));
    const Vec3 w = glm::cross(axis, u);
    const int base = static_cast<int>(out.v.size());
    const float pi = 3.14159265358979f;
    out.v.push_back(center + axis * (half + radius));  // top pole
    std::vector<int> rings;
    // Rings from the top pole down; the equator is doubled when there is a cylinder.
    for (int r = 1; r <= 2 * kHalfRings - 1 + (half > 0 ? 1 : 0); ++r) {
        const bool upper = r <= kHalfRings;
        const int latIndex = upper ? r : r - (half > 0 ? 1 : 0);
        // Angle down from the top pole, 30 degrees for each latIndex.
        const float theta = pi * 0.5f * static_cast<float>(latIndex) / kHalfRings;
        const Vec3 offset = axis * (upper ? half : -half);
        rings.push_back(static_cast<int>(out.v.size()));
        for (int s = 0; s < kSegments; ++s) {
            const float phi = 2 * pi * static_cast<float>(s) / kSegments;
            const Vec3 dir = axis * std::cos(theta) + (u * std::cos(phi) + w * std::sin(phi)) * std::sin(theta);
            out.v.push_back(center + offset + dir * radius);
        }
    }
    const int bottom = static_cast<int>(out.v.size());
    out.v.push_back(center - axis * (half + radius));
    auto inside = [&](int a, int b, int c) {
        const Vec3 p = (out.v[a] + out.v[b] + out.v[c]) / 3.0f;
        // The nearest point of the core segment to the triangle, so that wall triangles are judged
        // straight out from the axis and cap triangles from their cap centre. A half of 0 makes
        // this the sphere's centre.
        const float t = std::clamp(glm::dot(p - center, axis), -half, half);
        return center + axis * t;
    };
    auto tri = [&](int a, int b, int c) { out.Tri(a, b, c, inside(a, b, c)); };
    for (int s = 0; s < kSegments; ++s) {
        // Wraps the last segment back to the first: s = 11 joins n = 0, closing the ring.
        const int n = (s + 1) % kSegments;
        tri(base, rings.front() + s, rings.front() + n);
        tri(bottom, rings.back() + n, rings.back() + s);
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            const int a = rings[r] + s, b = rings[r] + n, c = rings[r + 1] + n, d = rings[r + 1] + s;
            tri(a, b, c);
            tri(a, c, d);
        }
    }
}

void AddMesh(Out& out, const Mat4& m, const PhysicsMesh& mesh) {
    const int base = static_cast<int>(out.v.size());
    for (const Vec3& p : mesh.vertices) out.v.push_back(Vec3(m * Vec4(p, 1)));
    // A mesh may be concave, so no single inside point can settle its winding. The source order is
    // kept, and reversed only under a mirroring transform, which would otherwise turn the faces
    // inside out.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    // Comparing k + 2 with the size ignores an incomplete triangle at the end and copes with an
    // empty list.
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const int a = base + mesh.indices[k], b = base + mesh.indices[k + 1], c = base + mesh.indices[k + 2];
        if (mirrored) out.i.insert(out.i.end(), {a, c, b});
        else out.i.insert(out.i.end(), {a, b, c});
    }
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

void CollectStaticTriangles(World& world, uint32_t layerMask, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    Out out{vertices, indices};
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || c->type() == ColliderType::Controller) continue;
        const int layer = c->gameObject().layer;
        // The range test comes first because shifting a 32-bit value by a negative amount or by 32
        // and more is undefined.
        if (layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) continue;
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;
        const Transform& t = c->transform();
        const ColliderShapeDesc d = c->ShapeDesc();
        const Vec3 s = t.lossyScale();
        // The offset is scaled before it is rotated, matching the order of the transform. Only the
        // round shapes use it; boxes and meshes apply the whole matrix.
        const Vec3 center = t.position() + t.rotation() * (d.center * s);
        switch (d.type) {
            case ColliderType::Box: AddBox(out, t.localToWorldMatrix(), d.center, d.size); break;
            case ColliderType::Sphere: {
                // A sphere stays round under uneven scale by taking the largest axis: radius 0.5
                // with scale (1, -3, 2) gives 1.5.
                const float r = std::fabs(d.radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
                if (r > 0) AddCapsule(out, center, Vec3(0, 1, 0), 0, r);
                break;
            }
            case ColliderType::Capsule: {
                // An unknown direction falls back to Y.
                const int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
                const float rs = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
                const float r = std::fabs(d.radius) * rs;
                // From the scaled total height to the half length between cap centres. Height 2,
                // radius 0.5 and scale (1, 3, 1) give r = 0.5 and half = 3 - 0.5 = 2.5; a height
                // below the diameter clamps to 0, a sphere.
                const float half = std::max(0.0f, std::fabs(d.height * s[axis]) * 0.5f - r);
                Vec3 dir(0);
                dir[axis] = 1;
                if (r > 0) AddCapsule(out, center, glm::normalize(t.rotation() * dir), half, r);
                break;
            }
            case ColliderType::Mesh:
                if (const auto& mesh = static_cast<MeshCollider*>(c)->mesh()) AddMesh(out, t.localToWorldMatrix(), *mesh);
                break;
            case ColliderType::Controller: break;
        }
    }
}

}  // namespace sky
