// The crowd frame of NavigationSystem against a bare dtCrowd::update on the same mesh with
// the same agents, walking to random street-level targets on a city-like grid.
//
// Both crowds get the very same commands: agents added at the same points in the same order,
// the same capacity, the same synchronous paths, the same retargeting. Detour is
// deterministic, so the two crowds stay in step ("diverged" counts agents that did not) and
// the ratio is the engine's own cost per frame: handles, parameter checks, transform and
// rotation sync, arrival checks and the frame driver. Each iteration runs one frame of each.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "NavigationCityScene.h"
#include "platform/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/detail/NavCrowd.h"
#include "platform/navigation/detail/NavMeshImpl.h"

namespace {
using namespace sky;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kRetargetDistance = 1.5f;  // close enough: pick the next target

// Street level only: roofs have no way down, and agents stuck at roof edges would measure
// idling instead of walking.
bool GroundPoint(NavMesh& mesh, Random& random, Vec3& out) {
    for (int i = 0; i < 100; ++i)
        if (mesh.RandomPoint(random, out) && out.y < 0.5f) return true;
    return false;
}

// What a bare Detour user writes for a path that is valid at once: plan, then hand the
// corridor to the agent.
void PlanRaw(dtCrowd& crowd, const NavMeshImpl& m, int id, const Vec3& target, const Vec3& extents) {
    dtCrowdAgent* ag = crowd.getEditableAgent(id);
    Vec3 end;
    const dtPolyRef endRef = m.Nearest(target, extents, end);
    std::array<dtPolyRef, 256> path;
    int count = 0;
    const dtStatus st = m.query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, &end.x, &m.filter,
                                          path.data(), &count, static_cast<int>(path.size()));
    if (dtStatusFailed(st) || count == 0) return;
    const bool reached = path[static_cast<size_t>(count - 1)] == endRef;
    const bool cutShort = (st & (DT_BUFFER_TOO_SMALL | DT_OUT_OF_NODES)) != 0;
    Vec3 corridorEnd = end;
    if (!reached && !cutShort) {
        float closest[3];
        m.query->closestPointOnPoly(path[static_cast<size_t>(count - 1)], &end.x, closest, nullptr);
        corridorEnd = ToVec3(closest);
    }
    ag->corridor.setCorridor(&corridorEnd.x, path.data(), count);
    ag->targetRef = reached || cutShort ? endRef : path[static_cast<size_t>(count - 1)];
    dtVcopy(ag->targetPos, &corridorEnd.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->partial = !reached && !cutShort;
}

void BM_CrowdSideBySide(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Log::SetConsoleEnabled(false);
    static const TriangleSoup city = bench::MakeCityGrid();

    World world(777);
    InstallEngineSystems(world, EngineOptions{});
    NavigationSystem& nav = *world.GetSystem<NavigationSystem>();
    if (!nav.Bake(city.vertices, city.indices)) {
        state.SkipWithError("bake failed");
        return;
    }
    NavMesh& mesh = nav.navMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Vec3 start;
        GroundPoint(mesh, world.random, start);
        GameObject* g = world.CreateObject("Agent");
        g->transform().SetPosition(start);
        agents.push_back(g->AddComponent<NavMeshAgent>());
    }
    // The engine's crowd doubles from 64 as agents join; the bare one gets the same size.
    int capacity = 64;
    while (capacity < count) capacity *= 2;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> raw(dtAllocCrowd());
    NavCrowd::InitCrowd(*raw, capacity, mesh);
    const dtCrowdAgentParams params = NavCrowd::MakeParams(*agents.front());
    std::vector<int> ids;
    for (NavMeshAgent* a : agents) {
        const Vec3 at = a->transform().position();  // already snapped onto the mesh
        ids.push_back(raw->addAgent(&at.x, &params));
    }
    Random rawRandom = world.random;
    for (size_t i = 0; i < agents.size(); ++i) {
        Vec3 target;
        GroundPoint(mesh, world.random, target);
        agents[i]->SetDestination(target);
        GroundPoint(mesh, rawRandom, target);
        PlanRaw(*raw, mesh.impl(), ids[i], target, nav.snapExtents);
    }

    double engineSeconds = 0, rawSeconds = 0;
    int64_t retargets = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(kFrame);
        for (NavMeshAgent* a : agents) {
            const Vec3 p = a->transform().position(), d = a->destination();
            if (glm::length(Vec2(p.x - d.x, p.z - d.z)) < kRetargetDistance) {
                Vec3 next;
                GroundPoint(mesh, world.random, next);
                a->SetDestination(next);
                ++retargets;
            }
        }
        const auto t1 = Clock::now();
        raw->update(static_cast<float>(kFrame), nullptr);
        for (int id : ids) {
            const dtCrowdAgent* ag = raw->getAgent(id);
            if (dtVdist2D(ag->npos, ag->targetPos) < kRetargetDistance) {
                Vec3 next;
                GroundPoint(mesh, rawRandom, next);
                PlanRaw(*raw, mesh.impl(), id, next, nav.snapExtents);
            }
        }
        const auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    int diverged = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        if (glm::length(agents[i]->transform().position() - ToVec3(raw->getAgent(ids[i])->npos)) > 1e-3f) ++diverged;
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / n * 1e6;
    state.counters["raw_us"] = rawSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["retargets"] = static_cast<double>(retargets);
    state.counters["diverged"] = diverged;
}

BENCHMARK(BM_CrowdSideBySide)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

// A patrolling bot's pick of its next point: the mesh point nearest to a random spot within
// its patrol radius (the argument, in metres), searched over every polygon in that reach.
void BM_SamplePosition(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const TriangleSoup city = bench::MakeCityGrid();
    World world(778);
    InstallEngineSystems(world, EngineOptions{});
    NavigationSystem& nav = *world.GetSystem<NavigationSystem>();
    if (!nav.Bake(city.vertices, city.indices)) {
        state.SkipWithError("bake failed");
        return;
    }
    const float radius = static_cast<float>(state.range(0));
    Random random(5);
    int found = 0;
    for (auto _ : state) {
        const Vec3 at(random.Range(-250.0f, 250.0f), random.Range(-radius, radius), random.Range(-250.0f, 250.0f));
        NavMeshHit hit;
        found += nav.SamplePosition(at, radius, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SamplePosition)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
