// CPU cost of gathering particles for drawing: 5000 live particles in ten systems
// (local and world space, alpha and additive) into one camera's flat sprite array.
#include <benchmark/benchmark.h>

#ifdef SKY_BENCH_PARTICLES
#include "app/render/ParticleList.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"

namespace {

constexpr int kSystems = 10;
constexpr int kPerSystem = 500;

// additiveSystems of the ten blend by adding; the rest are sorted farthest first.
std::unique_ptr<sky::World> MakeParticles(int additiveSystems) {
    sky::Log::SetConsoleEnabled(false);
    auto world = std::make_unique<sky::World>(12345);
    sky::EngineOptions options;
    options.headless = true;
    sky::InstallEngineSystems(*world, options);
    for (int i = 0; i < kSystems; ++i) {
        sky::GameObject* g = world->CreateObject("Sparks");
        g->transform().SetPosition(sky::Vec3(static_cast<float>(i) * 3 - 15, 2, 20 + static_cast<float>(i) * 4));
        auto* ps = g->AddComponent<sky::ParticleSystem>();
        ps->playOnAwake = false;
        ps->maxParticles = kPerSystem;
        ps->startLifetime = 1000;
        ps->shape = sky::ParticleShape::Sphere;
        ps->radius = 3;
        ps->simulationSpace = i % 2 ? sky::ParticleSimulationSpace::World : sky::ParticleSimulationSpace::Local;
        ps->blendMode = i < additiveSystems ? sky::ParticleBlendMode::Additive : sky::ParticleBlendMode::Alpha;
        ps->Emit(kPerSystem);
    }
    return world;
}

void BM_GatherParticles(benchmark::State& state) {
    auto world = MakeParticles(static_cast<int>(state.range(0)));
    const auto& registry = *sky::RenderRegistry::Of(*world);
    sky::ParticleList list;
    for (auto _ : state) {
        list.Build(registry, sky::Vec3(0, 2, -5), sky::Vec3(0, 0, 1));
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["particles"] = static_cast<double>(list.instances.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
// All 5000 sorted (alpha), and 4000 sorted plus 1000 added.
BENCHMARK(BM_GatherParticles)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif

BENCHMARK_MAIN();
