/*
 * Checks mesh geometry by calculation: sizes, enclosed volume, winding against normals, and
 * bounds. The built-in primitives go through one table-driven test, then hand-made arrays show
 * what is computed and what is refused. The last test places a mesh in a hierarchy and follows its
 * bounds into world space.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Adds up the signed tetrahedra between the origin and each triangle, each being a . (b x c) / 6.
// For a closed mesh the parts outside cancel, and the sum is positive when the triangles wind
// outward as tested below. An open surface gives no meaningful value.
float SignedVolume(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    float vol = 0;
    for (size_t i = 0; i < t.size(); i += 3) vol += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]]));
    return vol / 6.0f;
}

struct PrimitiveCase {
    PrimitiveType type;
    Vec3 size;
    float volume;  // 0 for open surfaces
    float tolerance;
};

// Expected volumes are those of the ideal shapes: the sphere has radius 0.5, so 4/3 * pi * 0.125 =
// 0.5236. The capsule adds a cylinder of height 1, 0.7854 + 0.5236 = 1.309. Flat facets cut
// corners off round shapes, hence their wider tolerances.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, {1, 1, 1}, 1.0f, 1e-5f},
    {PrimitiveType::Sphere, {1, 1, 1}, 0.5236f, 0.02f},
    {PrimitiveType::Capsule, {1, 2, 1}, 1.309f, 0.05f},
    {PrimitiveType::Cylinder, {1, 2, 1}, 1.5708f, 0.03f},
    {PrimitiveType::Plane, {10, 0, 10}, 0, 0},
    {PrimitiveType::Quad, {1, 1, 0}, 0, 0},
};

TEST(Mesh, PrimitivesHaveTheirSizeAndFrontFacesOutward) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(PrimitiveTypeName(c.type));
        auto m = Mesh::Primitive(c.type);
        ASSERT_GT(m->triangleCount(), 0u);
        // The normals are indexed with vertex indices below, so the arrays must be equally long.
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        Vec3 size = m->bounds().size();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 1e-4f);
        EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-4f);
        // Clockwise front faces: (b - a) x (c - a) agrees with the vertex normals.
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The sum of the three vertex normals stands for the intended side of the triangle. A
            // reversed triangle gives a negative product and a zero-area one gives 0, and both
            // fail.
            Vec3 f = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            ASSERT_GT(glm::dot(f, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
        }
        if (c.volume > 0) {
            EXPECT_NEAR(SignedVolume(*m), c.volume, c.tolerance);
        }
    }
}

TEST(Mesh, FlatPrimitivesFaceTheirDocumentedSide) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals()[0], Vec3(0, 1, 0));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vec3(0, 0, -1));
}

TEST(Mesh, RecalculatedNormalsMatchTheFaces) {
    auto box = Mesh::CreateBox(Vec3(2, 3, 4));
    // auto makes a copy here, so the original normals survive the recalculation they are compared
    // with.
    auto expected = box->normals();
    box->RecalculateNormals();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(glm::distance(box->normals()[i], expected[i]), 0, 1e-5f);

    auto sphere = Mesh::CreateSphere(2.0f, 16, 12);
    sphere->RecalculateNormals();
    // A vertex that no triangle uses has no face to take a normal from, so the used ones are
    // marked first.
    std::vector<bool> used(sphere->vertices().size(), false);
    for (uint32_t i : sphere->triangles()) used[i] = true;
    for (size_t i = 0; i < sphere->vertices().size(); ++i) {
        if (!used[i]) continue;  // pole copies that only degenerate triangles touch
        Vec3 radial = glm::normalize(sphere->vertices()[i]);
        // A dot product of 0.97 allows about 14 degrees. Normals rebuilt from flat facets only
        // come close to the true radial direction.
        EXPECT_GT(glm::dot(sphere->normals()[i], radial), 0.97f) << i;
    }
}

TEST(Mesh, ProceduralTriangleGetsBoundsAndNormal) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    // The edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
    m.RecalculateNormals();
    // Clockwise as seen from -Z, so it faces -Z.
    EXPECT_EQ(m.normals()[0], Vec3(0, 0, -1));
    EXPECT_EQ(m.bounds().min(), Vec3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vec3(1, 1, 0));
}

TEST(Mesh, BadArraysAreRejectedWithALogLine) {
    test::TestWorld w;
    Mesh m;
    m.name = "Bad";
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    uint64_t v = m.version();
    // Three bad inputs: index 7 with only three vertices, two indices that make no full triangle,
    // and one colour for three vertices. Each must leave the old triangles and the version as they
    // were.
    EXPECT_FALSE(m.SetTriangles({0, 1, 7}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetColors({Color::Red()}));
    EXPECT_EQ(m.triangles().size(), 3u);
    EXPECT_EQ(m.version(), v);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "вне диапазона"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "не кратно 3"));
}

TEST(MeshRenderer, WorldBoundsFollowTheHierarchy) {
    test::TestWorld w;
    GameObject* parent = w->CreateObject("Parent");
    parent->transform().SetPosition(Vec3(10, 0, 0));
    parent->transform().SetLocalScale(Vec3(2));
    auto* r = MeshRenderer::CreatePrimitive(w.world(), PrimitiveType::Cube, "Box", parent);
    r->transform().SetLocalPosition(Vec3(0, 1, 0));
    r->transform().SetLocalScale(Vec3(1, 3, 1));
    Bounds b = r->bounds();
    // The parent's scale applies to the child's offset as well: 10 + 2 * 0 in x and 2 * 1 in y.
    // The size is (1, 3, 1) * 2 = (2, 6, 2).
    EXPECT_NEAR(glm::distance(b.center, Vec3(10, 2, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(b.size(), Vec3(2, 6, 2)), 0, 1e-5f);

    parent->transform().SetRotation(math::Euler(0, 0, 90));  // the tall box now lies along X
    b = r->bounds();
    EXPECT_NEAR(glm::distance(b.size(), Vec3(6, 2, 2)), 0, 1e-4f);
    EXPECT_EQ(r->primitive(), PrimitiveType::Cube);
    r->mesh = Mesh::CreateBox();
    // A mesh assigned by hand no longer counts as a built-in primitive, even though it is a box
    // too.
    EXPECT_FALSE(r->primitive().has_value());
}

}  // namespace
}  // namespace sky
