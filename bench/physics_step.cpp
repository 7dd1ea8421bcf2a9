// One fixed physics step of a city-sized scene: thousands of static colliders, a few
// hundred triggers, a crowd of walking controllers and some falling bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace sky;

namespace {

// The world owns the walkers and the physics system; the raw pointers are good only while it
// lives. Moving a City leaves them valid, because the World itself stays where it is on the heap.
struct City {
    std::unique_ptr<World> world;
    std::vector<CharacterController*> walkers;
    PhysicsSystem* physics = nullptr;
};

GameObject* Box(World& w, const Vec3& pos, const Vec3& size, bool trigger) {
    auto* g = w.CreateObject("box");
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    g->transform().SetPosition(pos);
    return g;
}

// Lays out blocks, triggers, walkers and bodies on one grid. The number of statics must be at
// least 1, because the grid's side divides the spacing.
City Build(int statics, int triggers, int walkers, int bodies) {
    Log::SetConsoleEnabled(false);
    City c;
    c.world = std::make_unique<World>();
    InstallEngineSystems(*c.world, EngineOptions{});
    World& w = *c.world;
    Box(w, Vec3(0, -0.5f, 0), Vec3(500, 1, 500), false);
    // Blocks on a square grid; streets run half a spacing off the blocks' centres.
    const int side = static_cast<int>(std::sqrt(static_cast<float>(statics)));
    // For 2000 statics side is 44 and the spacing about 9.09, which leaves streets about 5.09 wide
    // between blocks of width 4.
    const float spacing = 400.0f / static_cast<float>(side);
    auto street = [&](int k) { return -200 + spacing * (static_cast<float>(k) + 0.5f); };
    // The column is i % side and the row i / side. 2000 blocks fill 45 rows of 44 and put the last
    // 20 in a partial row.
    for (int i = 0; i < statics; ++i)
        Box(w, Vec3(-200 + spacing * static_cast<float>(i % side), 5, -200 + spacing * static_cast<float>(i / side)),
            Vec3(4, 10, 4), false);
    // Rows of triggers take the odd streets 1, 3, 5 and so on, which leaves street 0 to the
    // walkers.
    for (int i = 0; i < triggers; ++i) Box(w, Vec3(street(i % side), 1, street(2 * (i / side) + 1)), Vec3(2, 2, 2), true);
    for (int i = 0; i < walkers; ++i) {
        auto* g = w.CreateObject("walker");
        c.walkers.push_back(g->AddComponent<CharacterController>());
        // One walker per crossing along street 0, just above its resting height.
        g->transform().SetPosition(Vec3(street(i), 1.1f, street(0)));
    }
    for (int i = 0; i < bodies; ++i) {
        // Bodies span y = 1.5 to 2.5 over street 1, where the triggers reach up to y = 2, so they
        // overlap triggers as they fall.
        auto* g = Box(w, Vec3(street(i), 2, street(1)), Vec3(1, 1, 1), false);
        g->AddComponent<Rigidbody>();
    }
    c.physics = w.GetSystem<PhysicsSystem>();
    // A few steps settle Bullet's broadphase trees as a running game would have them.
    for (int i = 0; i < 10; ++i) c.physics->OnFixedStep(0.02);
    return c;
}

void FixedStepCity(benchmark::State& state) {
    City c = Build(static_cast<int>(state.range(0)), 200, 30, 20);
    // The walkers stand still here; their moves are measured below.
    for (auto _ : state) c.physics->OnFixedStep(0.02);
}

// Times 30 moves per iteration with no physics step between them.
void WalkersMoveCity(benchmark::State& state) {
    City c = Build(static_cast<int>(state.range(0)), 200, 30, 0);
    int frame = 0;
    const uint64_t before = ControllerSweepCount(*c.physics);
    for (auto _ : state) {
        // The heading turns 0.05 rad per frame and a step is 0.05 long, so each walker goes round
        // a circle of radius about 1 and stays at its crossing.
        const float a = 0.05f * static_cast<float>(++frame);
        for (auto* cc : c.walkers) cc->Move(Vec3(0.05f * std::cos(a), -0.02f, 0.05f * std::sin(a)));
    }
    // The 30 here and in the counter below must match the walker count given to Build.
    state.SetItemsProcessed(state.iterations() * 30);
    state.counters["sweeps_per_move"] =
        static_cast<double>(ControllerSweepCount(*c.physics) - before) / (30.0 * static_cast<double>(state.iterations()));
}

// The sweeps the walkers above make (sideways, then down), straight on Bullet.
void RawWalkerSweepsCity(benchmark::State& state) {
    City c = Build(static_cast<int>(state.range(0)), 200, 30, 0);
    std::vector<Vec3> at;
    for (auto* cc : c.walkers) {
        // One move down first, so that the sweeps start at the height the controllers themselves
        // come to.
        cc->Move(Vec3(0, -0.02f, 0));
        at.push_back(cc->transform().position());
        cc->SetEnabled(false);  // out of the world: the raw sweeps would hit it
    }
    // The same capsule size as the raw sweeps in the controller benchmark.
    RawCapsuleSweep sweep(*c.physics, 0.58f, 2.16f);
    int frame = 0;
    float f = 0;
    for (auto _ : state) {
        const float a = 0.05f * static_cast<float>(++frame);
        const Vec3 step(0.05f * std::cos(a), 0, 0.05f * std::sin(a));
        for (Vec3& p : at) {
            const Vec3 next = p + step;
            benchmark::DoNotOptimize(sweep.Sweep(p, next, f));
            // 0.32 is the fall of 0.02 plus the ground-following reach of 0.3.
            benchmark::DoNotOptimize(sweep.Sweep(next, next - Vec3(0, 0.32f, 0), f));
            // Advances whether or not the sweep hit anything, so every iteration does two sweeps
            // for each walker.
            p = next;
        }
    }
}

}  // namespace

// One iteration is 60 sweeps here and 30 moves in the controller benchmark, at the same 2000
// statics, so the two times compare directly.
BENCHMARK(RawWalkerSweepsCity)->Name("RawBullet.convexSweepTest/30 walkers' side+down sweeps in the city(statics)")
    ->Arg(2000)->Unit(benchmark::kMicrosecond);
// Only the number of statics varies, which shows how the step scales with the size of the city.
BENCHMARK(FixedStepCity)->Name("Physics.FixedStep/city(statics,200 triggers,30 controllers,20 bodies)")
    ->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkersMoveCity)->Name("Controller.Move/30 walkers in the city(statics)")
    ->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
