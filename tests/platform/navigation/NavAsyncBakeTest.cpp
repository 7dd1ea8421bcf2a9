/*
 * Checks what a world does while its navigation mesh is still being baked. A load only starts the
 * bake, which goes on either on a worker thread or in slices taken from the frames, and the
 * finished mesh is swapped in at a frame's start or by a call that waits for it. Until then agents
 * stand still and keep their orders, point queries fail at once, and path queries finish the bake
 * first. The tests also expect no warnings while waiting, and the same mesh however the bake was
 * split.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "NavTestScenes.h"

namespace sky::test {
namespace {

// Anything above Info counts, so a result of zero proves that waiting for the mesh was not
// reported as a problem.
int CountWarningsAndErrors(const CaptureSink& log) {
    int n = 0;
    for (const LogEntry& e : log.entries) n += e.level != LogLevel::Info;
    return n;
}

void BuildWalker(World& world) { SpawnAgent(world, "Walker", {-10, 0, -16}); }

NavMeshAgent* Walker(TestWorld& w) { return w->Find("Walker")->GetComponent<NavMeshAgent>(); }

// A world whose scene loads start the bake on a worker, with nothing cached anywhere, so
// every load really waits for Recast.
class AsyncBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavigationSystem::ClearProcessCache();
        // These options and the geometry must be set before w.Load(), because the load is what
        // starts the bake. With the cache left on, a mesh stored earlier could be ready at once
        // and isBaking() would be false.
        Nav(w.world()).asyncBake = true;
        Nav(w.world()).useCache = false;
        UseGeometry(w.world(), ObstacleSoup());
    }
    void TearDown() override { NavigationSystem::ClearProcessCache(); }
    // Plays frames until the worker's mesh is swapped in at a frame's start.
    void StepUntilTheMeshArrives() {
        // The sleep gives the worker real time between frames, and the limit of 20000 rounds, at
        // least 20 seconds, turns a stuck bake into a failure instead of a hang.
        for (int i = 0; i < 20000 && Nav(w.world()).isBaking(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w.Step();
        }
        // A fatal assertion returns only from this helper, so the calling test still runs its
        // remaining lines after a failure here.
        ASSERT_FALSE(Nav(w.world()).isBaking()) << "the bake never finished";
    }

    TestWorld w;
};

TEST_F(AsyncBakeTest, AgentsStandQuietlyAndPlanTheirDestinationOnceTheMeshArrives) {
    w.Load(BuildWalker);
    NavigationSystem& nav = Nav(w.world());
    ASSERT_TRUE(nav.isBaking()) << "the load only starts the bake";
    EXPECT_FALSE(nav.hasNavMesh());
    NavMeshAgent* agent = Walker(w);
    EXPECT_TRUE(agent->isWaitingForNavMesh());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({10, 0, 16})) << "kept for the mesh";
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    // Frames go on while the worker bakes, and the agent stands through every one of them.
    const Vec3 start = agent->transform().position();
    for (int i = 0; i < 20000 && nav.isBaking(); ++i) {
        ASSERT_EQ(agent->transform().position(), start) << "frame " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        w.Step();
    }
    ASSERT_FALSE(nav.isBaking());
    EXPECT_TRUE(nav.hasNavMesh());
    EXPECT_FALSE(agent->isWaitingForNavMesh());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->pathPending());
    // No Step is played between the end of the loop and this line, so the path must have been
    // planned in the very frame that brought the mesh.
    EXPECT_TRUE(agent->hasPath()) << "the kept destination is planned at once";
    w.Advance(15.0);
    EXPECT_LT(Horizontal(agent->transform().position(), {10, 0, 16}), 0.2f);
    EXPECT_EQ(CountWarningsAndErrors(w.log()), 0) << "waiting for the mesh is no fault";
}

TEST_F(AsyncBakeTest, AWarpAndAResumingDestinationWhileWaitingTakeEffectWhenTheMeshComes) {
    w.Load(BuildWalker);
    NavMeshAgent* agent = Walker(w);
    agent->SetIsStopped(true);
    EXPECT_TRUE(agent->Warp({-15, 0, 15})) << "it stands there meanwhile";
    EXPECT_LT(Horizontal(agent->transform().position(), {-15, 0, 15}), 0.01f);
    ASSERT_TRUE(agent->SetDestination({15, 0, 15}));
    EXPECT_FALSE(agent->isStopped()) << "a destination resumes a stopped agent";
    // WaitForBake() brings the mesh in without playing a frame, so the agent must already be on it
    // when the call returns.
    ASSERT_TRUE(Nav(w.world()).WaitForBake());
    EXPECT_TRUE(agent->isOnNavMesh());
    // The tolerance grows from 0.01 to 0.3 because being put on the mesh may shift the agent
    // slightly from the exact point of the warp.
    EXPECT_LT(Horizontal(agent->transform().position(), {-15, 0, 15}), 0.3f) << "put on the mesh where it was warped";
    w.Advance(15.0);
    EXPECT_LT(Horizontal(agent->transform().position(), {15, 0, 15}), 0.2f);
    EXPECT_EQ(CountWarningsAndErrors(w.log()), 0);
}

TEST_F(AsyncBakeTest, ResetPathWhileWaitingDropsTheKeptDestination) {
    w.Load(BuildWalker);
    NavMeshAgent* agent = Walker(w);
    ASSERT_TRUE(agent->SetDestination({10, 0, 16}));
    // The path does not exist yet, so the reset has to remove the stored destination, or the agent
    // would set off once the mesh came.
    agent->ResetPath();
    EXPECT_FALSE(agent->pathPending());
    ASSERT_TRUE(Nav(w.world()).WaitForBake());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(AsyncBakeTest, PathAndRayQueriesFinishTheBakeWhilePointQueriesSayNoQuietly) {
    w.Load(BuildWalker);
    NavigationSystem& nav = Nav(w.world());
    ASSERT_TRUE(nav.isBaking());
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 15}, 2, hit));
    Vec3 point;
    EXPECT_FALSE(nav.RandomPoint(point));
    EXPECT_TRUE(nav.isBaking()) << "point queries never wait";

    std::vector<Vec3> corners;
    EXPECT_TRUE(nav.CalculatePath({-10, 0, -16}, {10, 0, 16}, corners)) << "waits for the mesh and answers";
    EXPECT_FALSE(nav.isBaking());
    EXPECT_TRUE(Walker(w)->isOnNavMesh()) << "the mesh it waited for is the world's now";
    EXPECT_TRUE(nav.SamplePosition({0, 0, 15}, 2, hit));
    EXPECT_EQ(CountWarningsAndErrors(w.log()), 0);
}

TEST_F(AsyncBakeTest, RandomPointDrawsTheSameValuesWithOrWithoutTheMesh) {
    w.Load(BuildWalker);
    ASSERT_TRUE(Nav(w.world()).isBaking());
    TestWorld baked;  // the same seed, its mesh there from the load
    UseGeometry(baked.world(), ObstacleSoup());
    baked.Load(BuildWalker);
    ASSERT_TRUE(Nav(baked.world()).hasNavMesh());
    Vec3 a, b;
    // A failed draw must use up as many random numbers as a successful one. If it returned before
    // drawing, the next Value() would differ between the two worlds and the game would depend on
    // how fast the bake was.
    EXPECT_FALSE(Nav(w.world()).RandomPoint(a));
    EXPECT_TRUE(Nav(baked.world()).RandomPoint(b));
    EXPECT_EQ(w->random.Value(), baked->random.Value()) << "the world's sequence does not depend on the bake";
}

TEST_F(AsyncBakeTest, ASecondLoadWhileBakingKeepsOnlyTheNewestMesh) {
    w.Load(BuildWalker);
    ASSERT_TRUE(Nav(w.world()).isBaking());
    // The geometry is exchanged while the first bake may still be running. Its result must be
    // dropped, which the roof query and the single "built" message check from two sides.
    UseGeometry(w.world(), RooftopSoup());
    w.Load(BuildWalker);
    StepUntilTheMeshArrives();
    NavMeshHit hit;
    EXPECT_TRUE(Nav(w.world()).SamplePosition({0, kRoofY, 0}, 0.5f, hit)) << "the roof of the second scene";
    EXPECT_EQ(w.log().Count("NavigationSystem: навигационная сетка построена"), 1);
}

TEST_F(AsyncBakeTest, WithoutAWorkerTheBakeTakesASliceOfEveryFrameFromTheSecondOn) {
    NavigationSystem& nav = Nav(w.world());
    nav.bakeOnWorker = false;
    nav.bakeSliceMs = 0;  // a tile a frame
    w.Load(BuildWalker);
    ASSERT_TRUE(Walker(w)->SetDestination({10, 0, 16}));
    w.Step();
    EXPECT_TRUE(nav.isBaking()) << "the first frame is drawn without the mesh";
    // The count starts at 1 for the Step above, so a final value above 3 means the bake needed at
    // least four frames.
    int frames = 1;
    for (; frames < 1000 && nav.isBaking(); ++frames) {
        EXPECT_FALSE(Walker(w)->isOnNavMesh());
        w.Step();
    }
    EXPECT_FALSE(nav.isBaking());
    EXPECT_GT(frames, 3) << "spread over frames, not one stall";
    EXPECT_TRUE(Walker(w)->isOnNavMesh());
    EXPECT_TRUE(Walker(w)->hasPath());
    EXPECT_EQ(CountWarningsAndErrors(w.log()), 0);

    TestWorld whole;  // the same soup baked in one go
    // Without this the second world could be handed a stored mesh, and the comparison would not be
    // against a separate bake.
    Nav(whole.world()).useCache = false;
    UseGeometry(whole.world(), ObstacleSoup());
    whole.Load(BuildWalker);
    EXPECT_EQ(nav.navMesh().polygonCount(), Nav(whole.world()).navMesh().polygonCount());
    // The area is compared exactly, without a tolerance: slicing may change when tiles are built
    // but not what they contain.
    EXPECT_EQ(nav.navMesh().walkableArea(), Nav(whole.world()).navMesh().walkableArea());
    std::vector<Vec3> sliced, inOneGo;
    EXPECT_TRUE(nav.CalculatePath({-10, 0, -16}, {10, 0, 16}, sliced));
    EXPECT_TRUE(Nav(whole.world()).CalculatePath({-10, 0, -16}, {10, 0, 16}, inOneGo));
    EXPECT_EQ(sliced, inOneGo);
}

TEST_F(AsyncBakeTest, WithoutAWorkerAPathQueryFinishesTheSlicesAtOnce) {
    NavigationSystem& nav = Nav(w.world());
    nav.bakeOnWorker = false;
    nav.bakeSliceMs = 0;
    w.Load(BuildWalker);
    w.Step(2);
    // After two frames some slices are still to come, so the path query below has real work left
    // to finish.
    ASSERT_TRUE(nav.isBaking());
    std::vector<Vec3> corners;
    EXPECT_TRUE(nav.CalculatePath({-10, 0, -16}, {10, 0, 16}, corners));
    EXPECT_FALSE(nav.isBaking());
}

TEST_F(AsyncBakeTest, AProcessCacheHitNeedsNoWait) {
    Nav(w.world()).useCache = true;
    w.Load(BuildWalker);
    // The mesh must be complete before the second world loads, since only a finished bake can be
    // found in the process cache.
    ASSERT_TRUE(Nav(w.world()).WaitForBake());
    TestWorld second;
    Nav(second.world()).asyncBake = true;
    UseGeometry(second.world(), ObstacleSoup());
    second.Load(BuildWalker);
    // The second world has asyncBake on as well, but a hit gives it the mesh during the load, so
    // no bake is started.
    EXPECT_FALSE(Nav(second.world()).isBaking());
    EXPECT_EQ(Nav(second.world()).lastBake().source, NavMeshBakeSource::ProcessCache);
    EXPECT_TRUE(Walker(second)->isOnNavMesh()) << "on the mesh before the first frame";
}

}  // namespace
}  // namespace sky::test
