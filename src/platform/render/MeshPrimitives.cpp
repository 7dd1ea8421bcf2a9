// Factories of the procedural primitives.
#include <cmath>

#include "platform/render/Mesh.h"

namespace sky {
namespace {
constexpr float kPi = 3.14159265358979f;

// Gathers one mesh: vertices are added first, then joined into triangles by the indices Add
// returned. Finish moves the arrays out, so a builder serves for a single mesh.
struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> t;

    uint32_t Add(const Vec3& p, const Vec3& normal, const Vec2& texcoord) {
        // The three arrays grow together, which keeps their lengths equal as SetNormals and SetUV
        // require.
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // A triangle wound so that its front faces the side its vertex normals point to.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The squared length is four times the squared area, so triangles below an area of about
        // 5e-8 are dropped, not only exact zeros.
        if (glm::dot(f, f) < 1e-14f) return;  // degenerate (poles)
        // Callers may pass corners in either order, but the vertex normals must be right, since
        // they alone decide which side is the front.
        if (glm::dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // Seen from the front: bottom-left, top-left, top-right, bottom-right.
    void Quad(uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
        Tri(bl, tl, tr);
        Tri(bl, tr, br);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // Vertices go first: the other setters compare their input with the vertex count and would
        // reject it on an empty mesh.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

// A profile point of a surface of revolution about Y: radius, height, outward normal in (r, y).
struct ProfilePoint {
    float r, y;
    Vec2 normal;
};

// Turns each profile point into a ring of vertices and joins neighbouring rings with two triangles
// per segment. The default sphere has 17 points and 24 segments: 17 * 25 = 425 vertices and 768
// candidate triangles, of which Tri drops the 48 that collapse at the poles.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(3, segments);
    // Indices start after what the builder already holds, so several calls can add to one mesh, as
    // the cylinder does.
    auto base = static_cast<uint32_t>(b.v.size());
    const auto cols = static_cast<uint32_t>(segments + 1);  // the seam is doubled for uv
    for (size_t i = 0; i < profile.size(); ++i) {
        const auto& p = profile[i];
        float v = profile.size() > 1 ? static_cast<float>(i) / static_cast<float>(profile.size() - 1) : 0;
        for (uint32_t j = 0; j < cols; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            // The last column repeats the first one's position with u = 1 instead of 0, so the
            // texture does not run backwards across the closing segment. Since v is flipped, the
            // first profile point gets texture coordinate 1.
            b.Add(Vec3(p.r * c, p.y, p.r * s), glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * s)),
                  Vec2(static_cast<float>(j) / static_cast<float>(segments), 1.0f - v));
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        // A strip between two points on the axis has no surface.
        if (profile[i].r == 0 && profile[i + 1].r == 0) continue;
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = base + static_cast<uint32_t>(i) * cols + j;
            // The same column one ring further. With 25 columns, i = 2 and j = 3, a is base + 53
            // and c is base + 78.
            uint32_t c = a + cols;
            b.Tri(a, a + 1, c + 1);
            b.Tri(a, c + 1, c);
        }
    }
}

void Hemisphere(std::vector<ProfilePoint>& out, float radius, float centerY, int rings, bool top) {
    for (int i = 0; i <= rings; ++i) {
        // The top runs from pole to equator and the bottom from equator to pole, so the two calls
        // chain into one profile going downwards. With 2 rings the angles are 0, 45, 90 and then
        // 90, 45, 0 degrees.
        float a = 0.5f * kPi * static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
        // a = 0 at the pole, pi/2 at the equator
        float r = std::sin(a) * radius;
        float y = std::cos(a) * radius * (top ? 1.0f : -1.0f);
        out.push_back({r, centerY + y, Vec2(std::sin(a), top ? std::cos(a) : -std::cos(a))});
    }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::CreateBox(const Vec3& size) {
    Builder b;
    Vec3 h = size * 0.5f;
    const Vec3 axes[6][2] = {  // normal, up
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
    };
    // Each face gets its own four vertices, 24 in all, because a shared corner could hold only one
    // normal and the edges would look rounded.
    for (const auto& f : axes) {
        Vec3 n = f[0], u = f[1];
        // For the face with normal -Z and up +Y this gives +X, which is on the right for a viewer
        // looking along +Z.
        Vec3 r = glm::cross(n, u);  // right, as seen from outside
        // The axes are unit vectors, so multiplying by h picks out one half size with its sign:
        // size (2, 4, 6) and normal -X give a centre of (-1, 0, 0).
        Vec3 c = n * h, ru = r * h, uu = u * h;
        uint32_t bl = b.Add(c - ru - uu, n, {0, 0});
        uint32_t tl = b.Add(c - ru + uu, n, {0, 1});
        uint32_t tr = b.Add(c + ru + uu, n, {1, 1});
        uint32_t br = b.Add(c + ru - uu, n, {1, 0});
        b.Quad(bl, tl, tr, br);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    Builder b;
    // With a single ring the profile would be just the two poles, with no surface between them.
    rings = std::max(2, rings);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // Sine and cosine of the angle from the top pole serve as both the scaled position and the
        // unit normal.
        profile.push_back({std::sin(th) * radius, std::cos(th) * radius, Vec2(std::sin(th), std::cos(th))});
    }
    Lathe(b, profile, segments);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int capRings) {
    Builder b;
    capRings = std::max(1, capRings);
    // Half the straight part's length. The defaults give 1 - 0.5 = 0.5, which puts the poles at +1
    // and -1. A height below two radii clamps to 0, so the result is a full sphere, taller than
    // asked.
    float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, radius, half, capRings, true);
    // The side needs no points of its own: Lathe joins the last ring of the top cap to the first
    // ring of this one.
    Hemisphere(profile, radius, -half, capRings, false);
    Lathe(b, profile, segments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    // Caps and side get their own rings, so the rims stay sharp.
    Lathe(b, {{0, h, {0, 1}}, {radius, h, {0, 1}}}, segments);
    Lathe(b, {{radius, h, {1, 0}}, {radius, -h, {1, 0}}}, segments);
    // The cap's centre is a ring of radius 0, so one triangle of each segment collapses and Tri
    // discards it.
    Lathe(b, {{radius, -h, {0, -1}}, {0, -h, {0, -1}}}, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth, int subdivisions) {
    Builder b;
    int n = std::max(1, subdivisions);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
            b.Add(Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth), Vec3(0, 1, 0), Vec2(u, v));
        }
    auto row = static_cast<uint32_t>(n + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
            uint32_t a = z * row + x;
            // a + row is the next vertex along +Z, the top-left corner seen from above with +Z up.
            // With n = 10 a row has 11 vertices, making 121 vertices and 100 quads.
            b.Quad(a, a + row, a + row + 1, a + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    Builder b;
    float w = width * 0.5f, h = height * 0.5f;
    // This normal is what makes the quad face -Z, since Tri winds the triangles to match it.
    Vec3 n(0, 0, -1);
    uint32_t bl = b.Add({-w, -h, 0}, n, {0, 0});
    uint32_t tl = b.Add({-w, h, 0}, n, {0, 1});
    uint32_t tr = b.Add({w, h, 0}, n, {1, 1});
    uint32_t br = b.Add({w, -h, 0}, n, {1, 0});
    b.Quad(bl, tl, tr, br);
    return b.Finish("Quad");
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // The enum value is the index, so the entries must stay in the order of PrimitiveType, and a
    // new enumerator needs its entry at the same place. All six are built on the first call and
    // then shared as const.
    static const std::shared_ptr<const Mesh> meshes[] = {
        CreateBox(), CreateSphere(), CreateCapsule(), CreateCylinder(), CreatePlane(), CreateQuad(),
    };
    return meshes[static_cast<int>(type)];
}

}  // namespace sky
