/*
 * Checks the baked navigation mesh and the queries on it, without any walking. Most tests load a
 * small scene through the world, so that the navigation system bakes it, and then ask for nearest
 * points, random points, paths or raycasts whose answers follow from the scene's measurements.
 * Others call the bake directly to control threads, settings or broken input. Settings and
 * geometry source have to be in place before the load, since that is when the bake reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "NavTestScenes.h"

namespace sky::test {
namespace {

void LoadWith(TestWorld& w, const TriangleSoup& soup) {
    UseGeometry(w.world(), soup);
    w.Load([](World&) {});
}

// The wall's 3 x 25 footprint takes 75 off 1521, leaving 1446. The tolerance of 40 is smaller than
// that cut, so a mesh that ignored the wall would fail.
TEST(NavMeshBake, SceneLoadBakesFromTheGeometrySource) {
    TestWorld w;
    LoadWith(w, ObstacleSoup());
    NavigationSystem& nav = Nav(w.world());
    ASSERT_TRUE(nav.hasNavMesh());
    EXPECT_TRUE(nav.lastBake().ok);
    EXPECT_GT(nav.lastBake().polygons, 0);
    EXPECT_TRUE(w.log().Contains(LogLevel::Info, "NavigationSystem: навигационная сетка построена"));
    // 40 x 40 minus the wall, both eroded by the agent radius: about 39 * 39 - 3 * 25.
    EXPECT_NEAR(nav.navMesh().walkableArea(), 39.0f * 39.0f - 3.0f * 25.0f, 40.0f);
}

// One nearest-point query. The expected position is read only when the query should hit.
struct SampleCase {
    const char* name;
    Vec3 point;
    float maxDistance;
    bool hits;
    Vec3 expected;
};

class SamplePositionTest : public ::testing::TestWithParam<SampleCase> {};

// The cases come in pairs around a limit. From x = 33 the mesh edge at 29.5 is 3.5 m away: a
// radius of 5 reaches it, a radius of 2 does not. Likewise 1.5 m above the ground is within 2, and
// 3 m is not.
TEST_P(SamplePositionTest, SnapsWithinTheRadiusAndFailsBeyondIt) {
    const SampleCase& c = GetParam();
    TestWorld w;
    LoadWith(w, RooftopSoup());
    NavMeshHit hit;
    // Starts with the opposite of the expected result, so a query that left the field alone would
    // be noticed.
    hit.hit = !c.hits;  // must be overwritten either way
    EXPECT_EQ(Nav(w.world()).SamplePosition(c.point, c.maxDistance, hit), c.hits);
    EXPECT_EQ(hit.hit, c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.3f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f);
    // The distance is measured in three dimensions from the asked point, height included: about
    // 1.5 for a point 1.5 m above the ground.
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.point), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
}

// The ground ends at x = 30 and the roof at |x|, |z| = 8; both are eroded by 0.5 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, SamplePositionTest,
    ::testing::Values(SampleCase{"AboveGround", {20, 1.5f, 20}, 2, true, {20, 0, 20}},
                      SampleCase{"TooHighAboveGround", {20, 3, 20}, 2, false, {}},
                      SampleCase{"PastTheEdge", {33, 0, 0}, 5, true, {29.5f, 0, 0}},
                      SampleCase{"FarPastTheEdge", {33, 0, 0}, 2, false, {}},
                      SampleCase{"AboveTheRoof", {0, 11, 0}, 1.5f, true, {0, kRoofY, 0}},
                      SampleCase{"BesideTheWall", {9, 2, 0}, 3, true, {9, 0, 0}},
                      SampleCase{"InsideTheBuilding", {0, 0.5f, 0}, 3, false, {}},
                      SampleCase{"NegativeRadius", {20, 0, 20}, -1, false, {}},
                      SampleCase{"HugeRadius", {1000, 0, 0}, 1e9f, true, {29.5f, 0, 0}},
                      SampleCase{"NotANumber", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 5, false, {}}),
    [](const ::testing::TestParamInfo<SampleCase>& i) { return i.param.name; });

TEST(NavMeshBake, FloorSealedInsideABuildingIsLeftOut) {
    for (bool cull : {true, false}) {
        TestWorld w;
        // Set before the load, because the bake happens there and a later change would not affect
        // this mesh.
        Nav(w.world()).settings.cullEnclosedAreas = cull;
        LoadWith(w, RooftopSoup());
        NavMeshHit hit;
        // The sealed floor is 0.5 m below the point and the roof 9.5 m above it. Within 3 m only
        // the floor can answer, so a hit is expected exactly when culling is off.
        EXPECT_EQ(Nav(w.world()).SamplePosition({0, 0.5f, 0}, 3, hit), !cull) << "cull " << cull;
        if (!cull) {
            EXPECT_NEAR(hit.position.y, 0, 0.3f);
        }
        // The roof is open to the sky and stays either way.
        EXPECT_TRUE(Nav(w.world()).SamplePosition({0, kRoofY, 0}, 0.5f, hit));
    }
}

TEST(NavMeshBake, ParallelBakeGivesTheSameMeshAsOneThread) {
    const TriangleSoup soup = RooftopSoup(true);
    // Bakes straight into a NavMesh, with no world involved, so the thread count is the only thing
    // that differs between calls.
    auto bake = [&](int threads) {
        NavMesh mesh;
        NavMeshBuildSettings settings;
        settings.maxThreads = threads;
        settings.tileSize = 32;  // many tiles on a small scene
        EXPECT_TRUE(mesh.Bake(soup.vertices, soup.indices, settings).ok);
        // The same fixed seed for each bake: differing points can then only come from a differing
        // mesh. This reaches further than the totals, which could agree by chance.
        Random random(5);
        std::vector<Vec3> points(50);
        for (Vec3& p : points) EXPECT_TRUE(mesh.RandomPoint(random, p));
        return std::make_tuple(mesh.tileCount(), mesh.polygonCount(), mesh.walkableArea(), points);
    };
    const auto single = bake(1);
    // Makes sure that the scene really splits into many tiles; with a single one there would be
    // nothing to bake in parallel.
    EXPECT_GT(std::get<0>(single), 8);
    EXPECT_EQ(bake(8), single);
}

TEST(NavMeshRandomPoint, PointsLieOnTheGroundOrTheRoofInProportionToArea) {
    TestWorld w;
    LoadWith(w, RooftopSoup());
    NavigationSystem& nav = Nav(w.world());
    int roof = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        Vec3 p;
        ASSERT_TRUE(nav.RandomPoint(p));
        NavMeshHit hit;
        // Feeds the point back into a nearest-point query: it must lie on the mesh itself, not
        // merely near it.
        ASSERT_TRUE(nav.SamplePosition(p, 0.05f, hit)) << i;
        EXPECT_LT(hit.distance, 0.01f);
        const bool onRoof = std::fabs(p.y - kRoofY) < 0.3f && std::fabs(p.x) <= kBuildingHalf &&
                            std::fabs(p.z) <= kBuildingHalf;
        // The larger of |x| and |z| tells how far a point is outside the square building. It must
        // be at least 8.4, which is the 0.5 m clearance with 0.1 m of slack.
        const bool onGround = std::fabs(p.y) < 0.3f && std::fabs(p.x) <= 30 && std::fabs(p.z) <= 30 &&
                              std::max(std::fabs(p.x), std::fabs(p.z)) >= kBuildingHalf + 0.4f;
        EXPECT_TRUE(onRoof || onGround) << p.x << " " << p.y << " " << p.z;
        roof += onRoof;
    }
    // The roof is 15 x 15 of about 3400 m² in all: 6.6 %.
    EXPECT_GT(roof, n * 2 / 100);
    // About 26 of the 400 points should fall on the roof. The bounds of 8 and 48 leave room for
    // chance but reject a choice that ignores area.
    EXPECT_LT(roof, n * 12 / 100);
}

TEST(NavMeshRandomPoint, SameSeedSamePoints) {
    // Each call builds its own world, so the points depend on nothing but the seed passed in.
    auto draw = [](uint64_t seed) {
        TestWorld w(1.0 / 60.0, seed);
        LoadWith(w, ObstacleSoup());
        std::vector<Vec3> points(20);
        for (Vec3& p : points) EXPECT_TRUE(Nav(w.world()).RandomPoint(p));
        return points;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(NavMeshPath, GoesAroundTheWall) {
    TestWorld w;
    LoadWith(w, ObstacleSoup());
    std::vector<Vec3> corners;
    NavMeshPathStatus status;
    const Vec3 from(-10, 0, 0), to(10, 0, 0);
    ASSERT_TRUE(Nav(w.world()).CalculatePath(from, to, corners, &status));
    EXPECT_EQ(status, NavMeshPathStatus::PathComplete);
    // Two turns at the end of the wall plus the target make three corners.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Horizontal(corners.back(), to), 0.01f);
    // The shortest way touches the cleared wall corners at (-1.5, 12.5) and (1.5, 12.5): about
    // 15.1 + 3 + 15.1 = 33.2 m.
    EXPECT_GT(PathLength(from, corners), 30.0f);  // straight through would be 20
    for (const Vec3& c : corners)
        EXPECT_FALSE(std::fabs(c.x) < kWallHalfX + 0.4f && std::fabs(c.z) < kWallHalfZ + 0.4f) << c.x << " " << c.z;
}

TEST(NavMeshPath, RoofWithoutAWayDownGivesOnlyAPartialPath) {
    for (bool ramp : {false, true}) {
        TestWorld w;
        LoadWith(w, RooftopSoup(ramp));
        std::vector<Vec3> corners;
        NavMeshPathStatus status;
        const Vec3 ground = ramp ? Vec3(36, 0, 0) : Vec3(20, 0, 0);  // past the ramp's foot
        // The return value is true only for a complete path here. A partial one gives false but
        // still fills the corners, so callers have to look at the status to tell it from no path.
        const bool complete = Nav(w.world()).CalculatePath({0, kRoofY, 0}, ground, corners, &status);
        EXPECT_EQ(complete, ramp);
        EXPECT_EQ(status, ramp ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
        ASSERT_FALSE(corners.empty());
        if (ramp) {
            EXPECT_NEAR(corners.back().y, 0, 0.3f);
        } else {
            // A partial path has to end on the roof, without a corner down on the ground it cannot
            // reach.
            for (const Vec3& c : corners) EXPECT_NEAR(c.y, kRoofY, 0.3f);
        }
    }
}

TEST(NavMeshPath, EndsOffTheMeshGiveNoPath) {
    TestWorld w;
    LoadWith(w, ObstacleSoup());
    // Both outputs start with misleading values, which shows that a failed query clears the
    // corners and resets the status.
    std::vector<Vec3> corners{Vec3(1)};
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
    EXPECT_FALSE(Nav(w.world()).CalculatePath({1000, 0, 0}, {10, 0, 0}, corners, &status));
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(status, NavMeshPathStatus::PathInvalid);
}

TEST(NavMeshRaycast, StopsAtTheWallAndPassesBesideIt) {
    TestWorld w;
    LoadWith(w, ObstacleSoup());
    NavMeshHit hit;
    // True means that the ray was blocked. It stops at x = -1.5, the wall face at -1 plus 0.5 m
    // clearance, with the normal pointing back towards the start.
    ASSERT_TRUE(Nav(w.world()).Raycast({-5, 0, 0}, {5, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -kWallHalfX - 0.5f, 0.3f);
    EXPECT_LT(hit.normal.x, -0.9f);
    // At z = 15 the ray passes beyond the wall's end at 12. An unblocked ray returns false and
    // reports its own end point as the position.
    EXPECT_FALSE(Nav(w.world()).Raycast({-5, 0, 15}, {5, 0, 15}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 5, 1e-3f);
}

TEST(NavMeshBake, EmptySceneWarnsOnceAndQueriesFailSafely) {
    TestWorld w;
    // A source that is present but delivers nothing, which is a different case from having no
    // source at all.
    Nav(w.world()).geometrySource = [](World&, uint32_t, std::vector<Vec3>&, std::vector<int>&) {};
    w.Load([](World& world) { SpawnAgent(world, "Lost", {0, 0, 0}); });
    EXPECT_EQ(w.log().Count("NavigationSystem: нет геометрии"), 1);
    NavigationSystem& nav = Nav(w.world());
    EXPECT_FALSE(nav.hasNavMesh());
    NavMeshHit hit;
    // A marker value: the failed random query has to leave it as it is.
    Vec3 p(7);
    std::vector<Vec3> corners;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 100, hit));
    EXPECT_FALSE(nav.RandomPoint(p));
    EXPECT_EQ(p, Vec3(7));
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 1}, corners));
    EXPECT_FALSE(nav.Raycast({0, 0, 0}, {1, 0, 1}, hit));
    auto* agent = w->Find("Lost")->GetComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    EXPECT_FALSE(agent->Warp({1, 0, 1}));
    w.Step(10);
    EXPECT_EQ(agent->transform().position(), Vec3(0));
    // Neither the failed queries nor ten more frames may repeat the warning.
    EXPECT_EQ(w.log().Count("NavigationSystem: нет геометрии"), 1);
}

TEST(NavMeshBake, BadTrianglesAreSkippedAndCounted) {
    TestWorld w;
    TriangleSoup soup = GroundSoup(20);
    const int n = static_cast<int>(soup.vertices.size());
    soup.vertices.push_back({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    // The added vertex has index n, so n + 5 is beyond the array and n is the non-finite one.
    // Three bad triples and the incomplete pair make the 4 counted below.
    soup.indices.insert(soup.indices.end(), {0, 1, n + 5,  // out of range
                                             -1, 0, 1,     // negative
                                             0, 1, n,      // non-finite vertex
                                             0, 1});       // trailing pair
    EXPECT_TRUE(Nav(w.world()).Bake(soup.vertices, soup.indices));
    EXPECT_EQ(Nav(w.world()).lastBake().skippedTriangles, 4);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "NavigationSystem: пропущено некорректных треугольников: 4"));
    NavMeshHit hit;
    // The ground itself must still be baked from the good triangles.
    EXPECT_TRUE(Nav(w.world()).SamplePosition({0, 0, 0}, 0.5f, hit));
}

TEST(NavMeshBake, InvalidSettingsLogAnErrorAndLeaveNoMesh) {
    TestWorld w;
    // A cell size of zero has to be rejected before any mesh is built, although the geometry
    // itself is fine.
    Nav(w.world()).settings.cellSize = 0;
    const TriangleSoup soup = GroundSoup(20);
    EXPECT_FALSE(Nav(w.world()).Bake(soup.vertices, soup.indices));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "некорректные параметры"));
    EXPECT_FALSE(Nav(w.world()).hasNavMesh());
}

}  // namespace
}  // namespace sky::test
