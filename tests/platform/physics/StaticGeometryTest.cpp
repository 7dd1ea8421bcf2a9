/*
 * Checks the triangle soup that CollectStaticTriangles gathers from a world's colliders: which
 * ones it takes, where their vertices lie and which way the triangles face. The function appends
 * to two arrays, held here in a Soup, whose helpers turn a triangle number into a normal and a
 * centre. Outward facing is tested by comparing that normal with the direction from the shape's
 * middle to the triangle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/StaticGeometry.h"

namespace sky::test {
namespace {

// Three entries of i make one triangle and point into v, so vertices can be shared. The helpers
// expect t to be below triangles().
struct Soup {
    std::vector<Vec3> v;
    std::vector<int> i;
    size_t triangles() const { return i.size() / 3; }
    // Not normalized: its length is twice the triangle's area, and its direction follows the
    // winding, which is enough for a sign test.
    Vec3 Normal(size_t t) const {
        const Vec3 a = v[i[3 * t]], b = v[i[3 * t + 1]], c = v[i[3 * t + 2]];
        return glm::cross(b - a, c - a);
    }
    Vec3 Centroid(size_t t) const { return (v[i[3 * t]] + v[i[3 * t + 1]] + v[i[3 * t + 2]]) / 3.0f; }
};

TEST(StaticGeometry, BoxGivesTwelveOutwardTrianglesInWorldSpace) {
    TestWorld w(kStep);
    GameObject* box = MakeBox(w.world(), "Box", Vec3(10, 2, -3), Vec3(2, 4, 6));
    box->transform().SetEulerAngles(Vec3(0, 30, 0));
    Soup s;
    s.v.push_back(Vec3(99));  // existing content is kept and indexed past
    CollectStaticTriangles(w.world(), physics::kAllLayers, s.v, s.i);
    ASSERT_EQ(s.triangles(), 12u);
    // One vertex from before plus the box's 8 corners; the 12 triangles share them.
    EXPECT_EQ(s.v.size(), 9u);
    const Bounds b = box->GetComponent<Collider>()->bounds();
    for (size_t t = 0; t < s.triangles(); ++t) {
        // Positive when the triangle faces away from the box's centre.
        EXPECT_GT(glm::dot(s.Normal(t), s.Centroid(t) - Vec3(10, 2, -3)), 0) << "triangle " << t;
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = s.v[s.i[3 * t + k]];
            // Index 0 belongs to the vertex that was there first, so new triangles must start at
            // 1.
            EXPECT_GE(s.i[3 * t + k], 1);
            EXPECT_LE(glm::abs(p - b.center).x, b.extents.x + 1e-4f);
        }
    }
    // The top face lies at y = 4 and faces up.
    int up = 0;
    for (size_t t = 0; t < s.triangles(); ++t)
        if (glm::normalize(s.Normal(t)).y > 0.99f) {
            ++up;
            EXPECT_NEAR(s.Centroid(t).y, 4.0f, 1e-4f);
        }
    // Each face is two triangles. The top one is at 2 + 4 / 2 = 4, and turning about y leaves it
    // there.
    EXPECT_EQ(up, 2);
}

TEST(StaticGeometry, TakesOnlyStaticSolidCollidersOnMaskedLayers) {
    TestWorld w(kStep);
    MakeBox(w.world(), "Static", Vec3(0), Vec3(1));
    MakeBox(w.world(), "Trigger", Vec3(5, 0, 0), Vec3(1), true);
    MakeBox(w.world(), "OtherLayer", Vec3(10, 0, 0), Vec3(1), false, 8);
    MakeBox(w.world(), "Dynamic", Vec3(15, 0, 0), Vec3(1))->AddComponent<Rigidbody>();
    // A kinematic body still counts as static geometry here, unlike the dynamic one above.
    MakeBox(w.world(), "Kinematic", Vec3(20, 0, 0), Vec3(1))->AddComponent<Rigidbody>()->isKinematic = true;
    MakeBox(w.world(), "Disabled", Vec3(25, 0, 0), Vec3(1))->GetComponent<Collider>()->SetEnabled(false);
    MakeBox(w.world(), "Inactive", Vec3(30, 0, 0), Vec3(1))->SetActive(false);
    MakeController(w.world(), Vec3(35, 0, 0));
    Soup s;
    CollectStaticTriangles(w.world(), Layers::Mask(0), s.v, s.i);
    // Two boxes of 12 triangles each; adding layer 8 to the mask below brings in a third, making
    // 36.
    ASSERT_EQ(s.triangles(), 24u);  // Static and Kinematic
    for (const Vec3& p : s.v) EXPECT_TRUE(std::fabs(p.x) < 1 || std::fabs(p.x - 20) < 1) << p.x;
    Soup all;
    CollectStaticTriangles(w.world(), Layers::Mask(0) | Layers::Mask(8), all.v, all.i);
    EXPECT_EQ(all.triangles(), 36u);
}

TEST(StaticGeometry, SpheresCapsulesAndMeshesAreApproximatedOutwards) {
    TestWorld w(kStep);
    MakeSphere(w.world(), "Ball", Vec3(0, 1, 0), 1.0f);
    GameObject* pill = w->CreateObject("Pill");
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->direction = 0;  // along x: from x = 9 to x = 11
    pill->transform().SetPosition(Vec3(10, 0, 0));
    GameObject* quad = w->CreateObject("Quad");
    quad->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    quad->transform().SetPosition(Vec3(20, 0, 0));
    Soup s;
    CollectStaticTriangles(w.world(), physics::kAllLayers, s.v, s.i);
    ASSERT_GT(s.triangles(), 40u);
    // Leaves out the last triangle, which belongs to the mesh and is checked on its own below.
    for (size_t t = 0; t + 1 < s.triangles(); ++t) {
        const Vec3 c = s.Centroid(t);
        // The shapes are told apart by x: the ball lies around 0, the capsule around 10 and the
        // mesh beyond 20.
        if (c.x < 5) {
            EXPECT_GT(glm::dot(s.Normal(t), c - Vec3(0, 1, 0)), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::length(s.v[s.i[3 * t + k]] - Vec3(0, 1, 0)), 1.0f, 1e-4f);
        } else if (c.x < 15) {
            // The nearest point on the capsule's inner segment, from 9.5 to 10.5. A triangle at x
            // = 10.8 is measured from 10.5, the centre of its round end.
            const Vec3 axisPoint(std::clamp(c.x, 9.5f, 10.5f), 0, 0);
            EXPECT_GT(glm::dot(s.Normal(t), c - axisPoint), 0);
            for (int k = 0; k < 3; ++k) EXPECT_LE(std::fabs(s.v[s.i[3 * t + k]].x - 10), 1.0f + 1e-4f);
        }
    }
    // The mesh's triangle comes last, as given.
    const size_t last = s.triangles() - 1;
    // The corners have x = 0, 0 and 1, so the centre is a third past 20.
    EXPECT_NEAR(s.Centroid(last).x, 20 + 1.0f / 3, 1e-4f);
    EXPECT_GT(s.Normal(last).y, 0);
}

}  // namespace
}  // namespace sky::test
