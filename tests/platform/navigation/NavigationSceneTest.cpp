/*
 * Checks how the navigation mesh and its agents live through scene loads, reloads and bakes on
 * request. A load bakes from the geometry source if there is one, and agents created by the scene
 * builder must find themselves on that mesh. Later bakes have to put surviving agents back and
 * replan their routes. The last test runs a small crowd twice to show that a seed fixes the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "NavTestScenes.h"

namespace sky::test {
namespace {

// Passed to the load as the scene builder, so it runs again on a reload and creates fresh objects.
void BuildTwoWalkers(World& world) {
    SpawnAgent(world, "West", {-10, 0, -16});
    SpawnAgent(world, "East", {10, 0, 16});
}

// Looks the agent up by name each time, because pointers to scene objects do not outlive a reload.
// Gives null when there is no such object.
NavMeshAgent* Agent(TestWorld& w, const char* name) {
    GameObject* g = w->Find(name);
    return g ? g->GetComponent<NavMeshAgent>() : nullptr;
}

TEST(NavigationScene, AgentsBuiltWithTheSceneStandOnTheMeshBakedForIt) {
    TestWorld w;
    UseGeometry(w.world(), ObstacleSoup());
    w.Load(BuildTwoWalkers);
    // The agents are created during the load, so a single off-mesh warning would mean that they
    // were placed without the mesh.
    EXPECT_EQ(w.log().Count("не на навигационной сетке"), 0);
    for (const char* name : {"West", "East"}) {
        NavMeshAgent* a = Agent(w, name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isOnNavMesh()) << name;
    }
    EXPECT_EQ(Nav(w.world()).agentCount(), 2);
}

TEST(NavigationScene, ReloadRebakesAndPutsEveryAgentBack) {
    TestWorld w;
    UseGeometry(w.world(), ObstacleSoup());
    w.Load(BuildTwoWalkers);
    NavMeshAgent* keeper = SpawnAgent(w.world(), "Keeper", {-10, 0, 0});
    // Marks the only object that is to survive the reload; the two walkers are destroyed and built
    // again.
    w->DontDestroyOnLoad(&keeper->gameObject());
    ASSERT_TRUE(keeper->SetDestination({10, 0, 0}));
    // Gives the old West a path, so that its absence after the reload shows a new object.
    ASSERT_TRUE(Agent(w, "West")->SetDestination({10, 0, -16}));
    w.Advance(1.0);
    const Vec3 keeperAt = keeper->transform().position();

    w->RequestReloadScene();
    // The request alone changes nothing yet; the reload takes place within this step.
    w.Step();
    EXPECT_EQ(w.log().Count("NavigationSystem: навигационная сетка построена"), 2);
    // Two rebuilt walkers and the survivor. A missing re-entry would give 2, leftovers of the old
    // scene more than 3.
    EXPECT_EQ(Nav(w.world()).agentCount(), 3);
    NavMeshAgent* west = Agent(w, "West");
    ASSERT_NE(west, nullptr);
    EXPECT_TRUE(west->isOnNavMesh());
    EXPECT_FALSE(west->hasPath());  // a fresh object
    EXPECT_LT(Horizontal(west->transform().position(), {-10, 0, -16}), 0.01f);
    // The survivor stands where it was and still heads for its destination.
    EXPECT_TRUE(keeper->isOnNavMesh());
    EXPECT_TRUE(keeper->hasPath());
    EXPECT_LT(glm::length(keeper->transform().position() - keeperAt), 0.2f);
    w.Advance(12.0);
    EXPECT_LT(Horizontal(keeper->transform().position(), {10, 0, 0}), 0.1f);
}

TEST(NavigationScene, RebakeOnRequestReplansAroundTheNewGeometry) {
    TestWorld w;
    UseGeometry(w.world(), ObstacleSoup());
    w.Load([](World&) {});
    NavMeshAgent* a = SpawnAgent(w.world(), "Walker", {-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    EXPECT_GT(a->remainingDistance(), 30.0f);  // round the wall

    // Replacing the source does not touch the current mesh; Rebake has to be called for it to take
    // effect.
    UseGeometry(w.world(), GroundSoup(40));  // the wall is gone
    ASSERT_TRUE(Nav(w.world()).Rebake());
    // No step has run since the bake, so placing the agent and replanning must be done when Rebake
    // returns. The route shrinks from about 33 m to the straight 20.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.1f);
    w.Advance(7.0);
    EXPECT_LT(Horizontal(a->transform().position(), {10, 0, 0}), 0.1f);
}

TEST(NavigationScene, NoGeometrySourceKeepsTheMeshAcrossLoads) {
    TestWorld w;
    Nav(w.world()).geometrySource = nullptr;  // the engine bakes from physics by default
    const TriangleSoup soup = ObstacleSoup();
    // Baked by hand before the load. With no source the load has nothing to bake from and must
    // leave this mesh in place.
    ASSERT_TRUE(Nav(w.world()).Bake(soup.vertices, soup.indices));
    w.Load(BuildTwoWalkers);
    EXPECT_TRUE(Nav(w.world()).hasNavMesh());
    EXPECT_TRUE(Agent(w, "West")->isOnNavMesh());
    EXPECT_EQ(w.log().Count("NavigationSystem: нет геометрии"), 0);
}

// Eight agents criss-crossing to random points: the positions after five seconds.
std::vector<Vec3> RunCrowd(uint64_t seed) {
    TestWorld w(1.0 / 60.0, seed);
    UseGeometry(w.world(), ObstacleSoup());
    w.Load([](World&) {});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        // Start and target are drawn from the world's seeded generator in a fixed order, so the
        // seed decides the whole setup.
        Vec3 start, target;
        EXPECT_TRUE(Nav(w.world()).RandomPoint(start));
        EXPECT_TRUE(Nav(w.world()).RandomPoint(target));
        agents.push_back(SpawnAgent(w.world(), "A" + std::to_string(i), start));
        EXPECT_TRUE(agents.back()->SetDestination(target));
    }
    w.Advance(5.0);
    std::vector<Vec3> out;
    for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
    return out;
}

TEST(NavigationScene, SameSceneSameInputsSamePositions) {
    const std::vector<Vec3> first = RunCrowd(99);
    EXPECT_EQ(RunCrowd(99), first);  // exactly, not nearly
    // A different seed must change the outcome; otherwise the equality above would prove little.
    EXPECT_NE(RunCrowd(100), first);
}

}  // namespace
}  // namespace sky::test
