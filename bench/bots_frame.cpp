// One headless frame of the default city with 10, 50 and 200 ground bots, next to what
// the same agents cost bare: a dtCrowd::update of as many agents on the same mesh, and the
// two Bullet capsule sweeps per agent (sideways, then down) that moving each bot through
// the physics world would take. The bots walk on the crowd alone: their capsule
// controllers are colliders the agents carry, so "controller_sweeps" (sweeps of the bots'
// controllers per frame, the player's left out) stays at 0.
//
// Counters per frame: frame_us (the whole city frame: physics, every component, the crowd,
// tweens), bots_us (frame_us less the same city's frame without bots), crowd_us and
// sweeps_us (the bare costs), and ratio = bots_us / (crowd_us + sweeps_us).
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "bots/BotBehavior.h"
#include "bots/BotSpawnManager.h"
#include "content/BotBuilder.h"
#include "content/DefaultCity.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/detail/NavCrowd.h"
#include "platform/navigation/detail/NavMeshImpl.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsSystem.h"

namespace {
using namespace sky;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kMinFromStart = 70;  // m: the bots patrol away from the player at the start
constexpr float kPatrolRadius = 20;  // m, as the bots'
constexpr float kSkin = 0.08f;
constexpr int kBaselineFrames = 1200;

bool StreetPoint(NavMesh& mesh, Random& random, Vec3& out) {
    for (int i = 0; i < 1000; ++i)
        if (mesh.RandomPoint(random, out) && out.y < 0.5f && glm::length(Vec2(out.x, out.z)) > kMinFromStart)
            return true;
    return false;
}

// The default city as the app builds it, its spawners off and `count` bots placed by hand.
std::unique_ptr<World> CityWithBots(int count, std::vector<Vec3>& starts) {
    Log::SetConsoleEnabled(false);
    auto world = std::make_unique<World>(4242);
    InstallEngineSystems(*world, EngineOptions{});
    world->LoadScene(content::BuildDefaultCity);
    for (BotSpawnManager* s : world->FindObjectsOfType<BotSpawnManager>(true)) s->gameObject().SetActive(false);
    NavMesh& mesh = world->GetSystem<NavigationSystem>()->navMesh();
    Random placement(99);
    for (int i = 0; i < count; ++i) {
        Vec3 at;
        StreetPoint(mesh, placement, at);
        starts.push_back(at);
        world->Instantiate(content::BuildGroundBot, at, Quat(1, 0, 0, 0));
    }
    for (int i = 0; i < 120; ++i) world->Step(kFrame);  // start-up done, bots on their way
    return world;
}

double SecondsOfFrame(World& world) {
    const auto t0 = Clock::now();
    world.Step(kFrame);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// What a bare Detour user writes: plan at once, hand the corridor to the agent.
void PlanRaw(dtCrowd& crowd, const NavMeshImpl& m, int id, const Vec3& target, const Vec3& extents) {
    dtCrowdAgent* ag = crowd.getEditableAgent(id);
    Vec3 end;
    const dtPolyRef endRef = m.Nearest(target, extents, end);
    std::array<dtPolyRef, 256> path;
    int n = 0;
    const dtStatus st = m.query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, &end.x, &m.filter,
                                          path.data(), &n, static_cast<int>(path.size()));
    if (dtStatusFailed(st) || n == 0) return;
    ag->corridor.setCorridor(&end.x, path.data(), n);
    ag->targetRef = path[static_cast<size_t>(n - 1)];
    dtVcopy(ag->targetPos, &end.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetPathqRef = DT_PATHQ_INVALID;
}

void BM_BotsCityFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The same city without bots first, on its own: the game's managers are single
    // instances of the process, so two cities cannot run side by side.
    double base = 0;
    double baseSweeps = 0;
    {
        std::vector<Vec3> none;
        auto empty = CityWithBots(0, none);
        PhysicsSystem& emptyPhysics = *empty->GetSystem<PhysicsSystem>();
        const uint64_t before = ControllerSweepCount(emptyPhysics);
        for (int i = 0; i < kBaselineFrames; ++i) base += SecondsOfFrame(*empty);
        base /= kBaselineFrames;
        baseSweeps = static_cast<double>(ControllerSweepCount(emptyPhysics) - before) / kBaselineFrames;
    }
    std::vector<Vec3> starts;
    auto world = CityWithBots(count, starts);
    NavigationSystem& nav = *world->GetSystem<NavigationSystem>();
    NavMesh& mesh = nav.navMesh();
    PhysicsSystem& physics = *world->GetSystem<PhysicsSystem>();

    // The bare crowd: as many agents at the same starts, patrolling the same radius.
    int capacity = 64;
    while (capacity < count) capacity *= 2;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> raw(dtAllocCrowd());
    NavCrowd::InitCrowd(*raw, capacity, mesh);
    const NavMeshAgent* agent = nullptr;  // any bot's: they all share the template's settings
    for (BotBehavior* b : world->FindObjectsOfType<BotBehavior>()) agent = b->navAgent.Get();
    if (!agent) {
        state.SkipWithError("no bots");
        return;
    }
    const dtCrowdAgentParams p = NavCrowd::MakeParams(*agent);
    std::vector<int> ids;
    Random rawRandom(7);
    auto patrolPoint = [&](const Vec3& centre) {
        NavMeshHit hit;
        const Vec3 c = centre + Vec3(rawRandom.Range(-kPatrolRadius, kPatrolRadius), 0,
                                     rawRandom.Range(-kPatrolRadius, kPatrolRadius));
        return nav.SamplePosition(c, kPatrolRadius, hit) ? hit.position : centre;
    };
    for (const Vec3& s : starts) {
        ids.push_back(raw->addAgent(&s.x, &p));
        PlanRaw(*raw, mesh.impl(), ids.back(), patrolPoint(s), nav.snapExtents);
    }
    RawCapsuleSweep sweep(physics, 0.3f + kSkin, 1.8f + 2 * kSkin);

    const uint64_t sweepsBefore = ControllerSweepCount(physics);
    double frame = 0, crowd = 0, sweeps = 0;
    float fraction = 0;
    for (auto _ : state) {
        frame += SecondsOfFrame(*world);
        auto t0 = Clock::now();
        raw->update(static_cast<float>(kFrame), nullptr);
        for (size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = raw->getAgent(ids[i]);
            if (dtVdist2D(ag->npos, ag->targetPos) < 1.5f) PlanRaw(*raw, mesh.impl(), ids[i], patrolPoint(starts[i]), nav.snapExtents);
        }
        auto t1 = Clock::now();
        for (int id : ids) {
            const dtCrowdAgent* ag = raw->getAgent(id);
            const Vec3 c = ToVec3(ag->npos) + Vec3(0, 0.9f + kSkin, 0);
            const Vec3 to = c + ToVec3(ag->vel) * static_cast<float>(kFrame);
            benchmark::DoNotOptimize(sweep.Sweep(c, to, fraction));
            benchmark::DoNotOptimize(sweep.Sweep(to, to - Vec3(0, 0.3f + 0.02f, 0), fraction));
        }
        auto t2 = Clock::now();
        crowd += std::chrono::duration<double>(t1 - t0).count();
        sweeps += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    const double bots = frame / n - base;
    state.counters["frame_us"] = frame / n * 1e6;
    state.counters["bots_us"] = bots * 1e6;
    state.counters["crowd_us"] = crowd / n * 1e6;
    state.counters["sweeps_us"] = sweeps / n * 1e6;
    state.counters["ratio"] = crowd + sweeps > 0 ? bots / ((crowd + sweeps) / n) : 0;
    // Sweeps the bots' controllers issued: all of the city's less the same city's without bots (the player's).
    state.counters["controller_sweeps"] = static_cast<double>(ControllerSweepCount(physics) - sweepsBefore) / n - baseSweeps;
    state.counters["base_us"] = base * 1e6;
    int walking = 0;
    for (BotBehavior* b : world->FindObjectsOfType<BotBehavior>()) walking += b->currentState == BotState::Patrolling;
    state.counters["patrolling"] = walking;
}

BENCHMARK(BM_BotsCityFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
