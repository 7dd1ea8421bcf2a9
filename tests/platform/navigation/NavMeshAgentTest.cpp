/*
 * Drives navigation agents through a whole simulated world. A test hands a triangle soup to the
 * navigation system, loads an empty scene so that it is baked, puts agents on the mesh, gives them
 * destinations and steps the world. It then compares position, velocity, remaining distance and
 * path state with what the scene's measurements allow. The order matters: the mesh has to exist
 * before an agent is spawned, and most checks on movement come only after enough time to speed up,
 * brake or arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "NavTestScenes.h"

namespace sky::test {
namespace {

class AgentTest : public ::testing::Test {
protected:
    // The geometry has to be set before the load, because the load is what bakes it. The empty
    // builder leaves the scene without objects; agents come later through Spawn.
    void Load(const TriangleSoup& soup) {
        UseGeometry(w.world(), soup);
        w.Load([](World&) {});
    }
    NavMeshAgent* Spawn(const Vec3& at, const std::string& name = "Walker") {
        NavMeshAgent* a = SpawnAgent(w.world(), name, at);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. A
        // failure is recorded and the test goes on with the agent.
        EXPECT_TRUE(a->isOnNavMesh()) << name;
        return a;
    }
    Vec3 Pos(const NavMeshAgent* a) { return a->transform().position(); }

    TestWorld w;
};

// The margin widens the wall's footprint on all sides: 0.4 covers |x| < 1.4 and |z| < 12.4. That
// is just under the 0.5 m the bake keeps clear, so walking along the mesh border passes. Points at
// y = 3 and higher are over the wall, not in it.
bool InsideWall(const Vec3& p, float margin) {
    return std::fabs(p.x) < kWallHalfX + margin && std::fabs(p.z) < kWallHalfZ + margin && p.y < 3;
}

class AgentArrival : public AgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(AgentArrival, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, 0});
    a->stoppingDistance = GetParam();
    const Vec3 target(10, 0, 0);
    ASSERT_TRUE(a->SetDestination(target));
    float widest = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        w.Step();
        const Vec3 p = Pos(a);
        // Checked every frame, as a shortcut through the wall would not show in the final
        // position.
        ASSERT_FALSE(InsideWall(p, 0.4f)) << "frame " << frame << " at " << p.x << ", " << p.z;
        // Start and target both lie at z = 0, so only a real detour makes |z| exceed the wall's
        // half length of 12.
        widest = std::max(widest, std::fabs(p.z));
    }
    EXPECT_GT(widest, kWallHalfZ);  // it went round the end of the wall
    const float d = Horizontal(Pos(a), target);
    EXPECT_LE(d, GetParam() + 0.1f);
    // With a stopping distance of 3 the agent must end between 2.0 and 3.1 m from the target. With
    // 0 the lower bound is -1 and only the upper one counts.
    EXPECT_GE(d, GetParam() - 1.0f);  // braked near the stopping distance, not at the target
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    // Arriving does not use up the path: it stays, and the remaining distance is still measured
    // along it.
    EXPECT_TRUE(a->hasPath());
    EXPECT_LE(a->remainingDistance(), GetParam() + 0.1f);
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, AgentArrival, ::testing::Values(0.0f, 1.0f, 3.0f));

TEST_F(AgentTest, SetDestinationGivesAPathInTheSameFrameAndReleasesAStop) {
    Load(ObstacleSoup());
    const Vec3 start(-10, 0, 0), target(10, 0, 0);
    NavMeshAgent* a = Spawn(start);
    // The stop is set before there is any path, so the checks below show that it creates none and
    // that the distance without a path reads 0.
    a->SetIsStopped(true);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);

    // No step runs between this call and the checks, so the path must be ready when the call
    // returns.
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->isStopped());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Horizontal(a->destination(), target), 0.01f);
    std::vector<Vec3> corners;
    ASSERT_TRUE(Nav(w.world()).CalculatePath(start, target, corners));
    // The reference length starts at the agent's own position and adds up the corners of a
    // separate query, so the agent's figure is checked against the path round the wall, not the
    // straight 20 m.
    EXPECT_NEAR(a->remainingDistance(), PathLength(Pos(a), corners), 0.05f);

    w.Advance(1.0);
    EXPECT_GT(glm::length(Pos(a) - start), 2.0f);  // the stop is gone
}

TEST_F(AgentTest, ChasingATargetSetEveryFrameFollowsItRoundTheWall) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, -16});
    NavigationSystem& nav = Nav(w.world());
    // The target walks up the far side of the wall, slower than the agent.
    for (int frame = 0; frame <= 60 * 14; ++frame) {
        // t grows from 0 to 1 over 600 frames and then stays at 1. At frame 300 the target is at z
        // = 0, from frame 600 at z = 16, which leaves the agent 240 more frames to close in.
        const float t = std::min(1.0f, static_cast<float>(frame) / (60.0f * 10.0f));
        const Vec3 target(10, 0, -16 + 32 * t);
        ASSERT_TRUE(a->SetDestination(target));
        // Every 120 frames a fresh query from the current position is compared with the agent's
        // own distance. A path that went stale under the constant re-targeting would drift away
        // from it.
        if (frame % 120 == 0) {
            std::vector<Vec3> corners;
            ASSERT_TRUE(nav.CalculatePath(Pos(a), target, corners));
            EXPECT_NEAR(a->remainingDistance(), PathLength(Pos(a), corners), 0.5f) << "frame " << frame;
        }
        w.Step();
        ASSERT_FALSE(InsideWall(Pos(a), 0.4f));
    }
    EXPECT_LT(Horizontal(Pos(a), {10, 0, 16}), 0.1f);
}

TEST_F(AgentTest, IsStoppedFreezesMovementAndKeepsThePath) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    w.Advance(1.0);
    a->SetIsStopped(true);
    w.Advance(1.0);  // brakes at its acceleration
    // Taken only after the second of braking; sampled right at the stop, the position would still
    // be changing.
    const Vec3 held = Pos(a);
    const float remaining = a->remainingDistance();
    w.Advance(1.0);
    EXPECT_LT(glm::length(Pos(a) - held), 1e-4f);
    EXPECT_LT(glm::length(a->velocity()), 1e-3f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), remaining, 1e-3f);

    // No new destination is given: releasing the stop alone must set the agent walking on the path
    // it kept.
    a->SetIsStopped(false);
    w.Advance(1.0);
    EXPECT_GT(glm::length(Pos(a) - held), 1.5f);
}

TEST_F(AgentTest, ResetPathStopsTheWalk) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    w.Advance(0.5);
    a->ResetPath();
    // The path is gone as soon as the call returns, but the agent still has speed to lose. That is
    // why the resting position is sampled a second later.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    w.Advance(1.0);
    const Vec3 held = Pos(a);
    w.Advance(1.0);
    EXPECT_LT(glm::length(Pos(a) - held), 1e-4f);
}

// One warp: the point asked for and the outcome. The expected position is read only when the warp
// succeeds.
struct WarpCase {
    const char* name;
    Vec3 to;
    bool succeeds;
    Vec3 expected;  // where the transform ends, baseOffset included
};

class AgentWarp : public AgentTest, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(AgentWarp, MovesToTheNearestMeshPointOrStays) {
    const WarpCase& c = GetParam();
    Load(ObstacleSoup());
    GameObject* g = w->CreateObject("Walker");
    g->transform().SetPosition({-10, 1, 0});
    auto* a = g->AddComponent<NavMeshAgent>();  // woken with baseOffset 0: stands on the ground
    // Changing the offset does not lift the agent by itself here; the warp that follows places it
    // anew, with the transform 1 m above the mesh.
    a->baseOffset = 1;
    ASSERT_TRUE(a->Warp({-10, 0, 0}));
    ASSERT_NEAR(Pos(a).y, 1, 0.05f);
    // Gives the agent a path before the warp under test: success has to drop it, failure has to
    // keep it.
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    w.Step();
    const Vec3 before = Pos(a);
    // Clears earlier messages, so a warning found below can only come from the next warp.
    w.log().Clear();

    EXPECT_EQ(a->Warp(c.to), c.succeeds);
    const Vec3 after = Pos(a);
    if (c.succeeds) {
        EXPECT_NEAR(after.x, c.expected.x, 0.05f);
        // Height is the mesh height plus the offset: a request at y = 1.5 snaps down to 0 and ends
        // at 1.
        EXPECT_NEAR(after.y, c.expected.y, 0.05f);
        EXPECT_NEAR(after.z, c.expected.z, 0.05f);
        EXPECT_FALSE(a->hasPath());
        EXPECT_TRUE(a->isOnNavMesh());
        w.Advance(1.0);
        EXPECT_LT(glm::length(Pos(a) - after), 1e-4f);  // no path, no walking
    } else {
        // Compared exactly: a refused warp must not shift the transform at all.
        EXPECT_EQ(after, before);
        EXPECT_TRUE(a->hasPath());
        EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "NavMeshAgent: Warp"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentWarp,
                         ::testing::Values(WarpCase{"OntoTheMesh", {5, 0, 5}, true, {5, 1, 5}},
                                           WarpCase{"AboveTheMesh", {5, 1.5f, -5}, true, {5, 1, -5}},
                                           WarpCase{"FarOffTheMesh", {100, 0, 100}, false, {}}),
                         [](const ::testing::TestParamInfo<WarpCase>& i) { return i.param.name; });

class AgentRotation : public AgentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AgentRotation, TurnsTowardsItsVelocityAtAngularSpeedOnlyWhenAsked) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, -16});  // south of the wall: a straight walk along +x
    a->updateRotation = GetParam();
    const Quat initial = a->transform().rotation();
    ASSERT_TRUE(a->SetDestination({10, 0, -16}));
    // Short enough to catch the turn under way. The angle may be at most a quarter of the angular
    // speed plus one degree; a speed of 120, say, would allow 31. A snap to the new heading would
    // break that.
    w.Advance(0.25);
    const float turned = math::Angle(initial, a->transform().rotation());
    w.Advance(2.0);
    if (GetParam()) {
        EXPECT_GT(turned, 5.0f);
        EXPECT_LE(turned, a->angularSpeed * 0.25f + 1.0f);
        EXPECT_LT(math::Angle(a->transform().forward(), Vec3(1, 0, 0)), 3.0f);
    } else {
        EXPECT_EQ(turned, 0.0f);
        // Exact equality, since with updateRotation off nothing may write the rotation, not even
        // with a tiny error.
        EXPECT_EQ(a->transform().rotation(), initial);
    }
    EXPECT_GT(Pos(a).x, -5.0f);  // it walked either way
}

INSTANTIATE_TEST_SUITE_P(OnOff, AgentRotation, ::testing::Bool());

TEST_F(AgentTest, UpdatePositionOffLeavesTheTransformWhileTheAgentWalks) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, -16});
    a->updatePosition = false;
    ASSERT_TRUE(a->SetDestination({10, 0, -16}));
    w.Advance(1.0);
    // The transform stays behind while velocity and remaining distance come from the simulated
    // agent. The walk is 20 m, so a figure below 18 shows that the agent advanced without its
    // transform.
    EXPECT_LT(glm::length(Pos(a) - Vec3(-10, 0, -16)), 0.01f);
    EXPECT_GT(glm::length(a->velocity()), 1.0f);
    EXPECT_LT(a->remainingDistance(), 18.0f);
}

TEST_F(AgentTest, RooftopAgentCannotReachTheGroundWithoutAWayDown) {
    Load(RooftopSoup());
    NavMeshAgent* a = Spawn({0, kRoofY, 0});
    ASSERT_NEAR(Pos(a).y, kRoofY, 0.05f);
    // An unreachable target is still accepted. The call succeeds and the status tells that the
    // path ends short of it.
    ASSERT_TRUE(a->SetDestination({20, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    for (int i = 0; i < 8 * 60; ++i) {
        w.Step();
        // Height is checked every frame to catch a step off the edge at the moment it happens.
        ASSERT_NEAR(Pos(a).y, kRoofY, 0.05f);
    }
    EXPECT_LE(std::fabs(Pos(a).x), kBuildingHalf);
    // The roof reaches x = 8 and the mesh stops 0.5 m before that, so an agent waiting near 7.5
    // fits between the bounds of 6.5 and 8.
    EXPECT_GT(Pos(a).x, kBuildingHalf - 1.5f);  // waits at the edge nearest the target
}

TEST_F(AgentTest, RooftopAgentWalksDownARamp) {
    Load(RooftopSoup(true));
    NavMeshAgent* a = Spawn({0, kRoofY, 0});
    // The ramp drops 10 m between x = 8 and x = 33, so x = 36 is flat ground beyond its foot.
    ASSERT_TRUE(a->SetDestination({36, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    w.Advance(20.0);
    EXPECT_LT(Horizontal(Pos(a), {36, 0, 0}), 0.2f);
    EXPECT_NEAR(Pos(a).y, 0, 0.2f);
}

TEST_F(AgentTest, AgentEnabledOffTheMeshWarnsOnceAndCannotMove) {
    Load(ObstacleSoup());
    // Uses SpawnAgent directly, because Spawn would report an agent off the mesh as a failure.
    NavMeshAgent* a = SpawnAgent(w.world(), "Stray", {100, 0, 100});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    w.Step(30);
    // Thirty frames off the mesh must not repeat the warning given for this agent.
    EXPECT_EQ(w.log().Count("NavMeshAgent: агент \"Stray\" не на навигационной сетке"), 1);
    EXPECT_EQ(Pos(a), Vec3(100, 0, 100));
    // Brought onto the mesh by hand, it joins the crowd on the next frame.
    a->transform().SetPosition({-10, 0, 5});
    w.Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({-10, 0, 15}));
}

TEST_F(AgentTest, MovingTheTransformByHandTeleportsAndKeepsTheDestination) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    w.Advance(0.5);
    a->transform().SetPosition({10, 0, -16});
    // The moved transform is picked up during the step, which also replans: from (10, -16) to (10,
    // 0) is a straight 16 m.
    w.Step();
    EXPECT_LT(glm::length(Pos(a) - Vec3(10, 0, -16)), 0.2f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 16.0f, 0.5f);
    w.Advance(8.0);
    EXPECT_LT(Horizontal(Pos(a), {10, 0, 0}), 0.1f);
}

TEST_F(AgentTest, DestroyingAnAgentMidWalkIsSafe) {
    Load(ObstacleSoup());
    NavMeshAgent* doomed = Spawn({-10, 0, 0}, "Doomed");
    NavMeshAgent* other = Spawn({-10, 0, 4}, "Other");
    ASSERT_TRUE(doomed->SetDestination({10, 0, 0}));
    ASSERT_TRUE(other->SetDestination({10, 0, 4}));
    // The raw pointer must not be used once the object is destroyed; the Ref can still be asked
    // and then reads as empty.
    Ref<NavMeshAgent> ref(doomed);
    w.Advance(1.0);
    w->Destroy(&doomed->gameObject());
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Nav(w.world()).agentCount(), 1);
    // The neighbour has to finish its own walk round the wall after the other agent was taken out
    // of the crowd.
    w.Advance(12.0);
    EXPECT_LT(Horizontal(Pos(other), {10, 0, 4}), 0.1f);
}

TEST_F(AgentTest, DisabledAgentLeavesTheCrowdAndComesBackWithoutAPath) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, -16});
    ASSERT_TRUE(a->SetDestination({10, 0, -16}));
    w.Advance(0.5);
    a->SetEnabled(false);
    // The count drops at once, with no step in between.
    EXPECT_EQ(Nav(w.world()).agentCount(), 0);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({10, 0, -16}));
    const Vec3 held = Pos(a);
    w.Advance(1.0);
    EXPECT_EQ(Pos(a), held);

    // Enabling puts the agent back on the mesh immediately, but the old path is not restored; it
    // needs a new destination to walk.
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination({10, 0, -16}));
    w.Advance(1.0);
    EXPECT_GT(Pos(a).x, held.x + 2.0f);

    // Switching the whole object off must have the same effect on the crowd as disabling the
    // component.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Nav(w.world()).agentCount(), 0);
    a->gameObject().SetActive(true);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(AgentTest, ZeroTimeScaleFreezesTheCrowd) {
    Load(ObstacleSoup());
    NavMeshAgent* a = Spawn({-10, 0, -16});
    ASSERT_TRUE(a->SetDestination({10, 0, -16}));
    w.Advance(0.5);
    w->time.timeScale = 0;
    const Vec3 held = Pos(a);
    w.Advance(1.0);
    // Frames still run at scale 0, yet the position must stay identical. Afterwards the agent
    // walks on without a new destination, so the path outlives the pause.
    EXPECT_EQ(Pos(a), held);
    w->time.timeScale = 1;
    w.Advance(0.5);
    EXPECT_GT(Pos(a).x, held.x + 1.0f);
}

TEST_F(AgentTest, ManyAgentsGrowTheCrowdAndKeepTheirPaths) {
    Load(GroundSoup(60));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 70; ++i) {  // past the first crowd size
        // Ten columns and seven rows, 5 m apart: x runs from -25 to 20, z from -25 to 5. All walk
        // 10 m towards +z, so the last row ends at z = 15, well inside the 60 m ground.
        const float x = -25.0f + static_cast<float>(i % 10) * 5.0f, z = -25.0f + static_cast<float>(i / 10) * 5.0f;
        agents.push_back(Spawn({x, 0, z}, "A" + std::to_string(i)));
        ASSERT_TRUE(agents.back()->SetDestination({x, 0, z + 10}));
    }
    EXPECT_EQ(Nav(w.world()).agentCount(), 70);
    // Checked only after the last spawn, so agents added before the crowd grew must have kept
    // their place and path.
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_TRUE(a->hasPath());
    }
    w.Advance(1.0);
    for (NavMeshAgent* a : agents) EXPECT_GT(glm::length(a->velocity()), 1.0f) << a->gameObject().name;
}

// Agents standing alone sit crowd updates out. Played with and without that, the same
// scene stays the same bit for bit: a resting agent that a walker passes, brushes and
// leaves again, a stopped one, and walkers sent on and on.
TEST(AgentRest, RestingChangesNothingAndHappensWhileAgentsStandAlone) {
    // One complete world with four agents. Two of them, differing only in the resting switch, get
    // the same orders and are stepped in lockstep.
    struct Run {
        TestWorld w;
        std::vector<NavMeshAgent*> agents;
        explicit Run(bool resting) {
            UseGeometry(w.world(), ObstacleSoup());
            w.Load([](World&) {});
            Nav(w.world()).SetCrowdResting(resting);
            for (const Vec3& at : {Vec3(-10, 0, 5), Vec3(-15, 0, -15), Vec3(10, 0, 10), Vec3(15, 0, -15)})
                agents.push_back(SpawnAgent(w.world(), "Agent", at));
        }
    };
    Run rest(true), full(false);
    // The first target lies 0.3 m and the last about 0.7 m from where agent 0 stands, so the
    // walker disturbs it both times; the others lead away again.
    const Vec3 targets[] = {{-10, 0, 5.3f}, {15, 0, 15}, {-15, 0, -10}, {10, 0, -15}, {-9.5f, 0, 4.5f}};
    int parkedFrames = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (frame % 300 == 0)  // the walker through the resting one's spot, and back and forth
            for (Run* r : {&rest, &full}) {
                r->agents[1]->SetDestination(targets[(frame / 300) % 5]);
                if (frame == 600) r->agents[3]->SetIsStopped(true);
                if (frame == 1200) r->agents[3]->SetIsStopped(false);
            }
        if (frame == 900)
            for (Run* r : {&rest, &full}) r->agents[2]->SetDestination({-14, 0, 14});
        rest.w.Step();
        full.w.Step();
        // Counts frames with at least one agent at rest. Without it the comparison would also pass
        // if resting never took place.
        parkedFrames += Nav(rest.w.world()).restingAgentCount() > 0 ? 1 : 0;
        for (size_t k = 0; k < rest.agents.size(); ++k) {
            const Vec3 a = rest.agents[k]->transform().position(), b = full.agents[k]->transform().position();
            const Quat qa = rest.agents[k]->transform().rotation(), qb = full.agents[k]->transform().rotation();
            const Vec3 va = rest.agents[k]->velocity(), vb = full.agents[k]->velocity();
            // Compares the bytes, which is stricter than ==: even 0.0 against -0.0 counts as a
            // difference.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "agent " << k << ", frame " << frame;
            ASSERT_EQ(std::memcmp(&qa, &qb, sizeof qa), 0) << "agent " << k << ", frame " << frame;
            ASSERT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << "agent " << k << ", frame " << frame;
        }
    }
    EXPECT_GT(parkedFrames, 60 * 20) << "the standing agent rests most of the time";
    EXPECT_EQ(Nav(full.w.world()).restingAgentCount(), 0);
}

}  // namespace
}  // namespace sky::test
