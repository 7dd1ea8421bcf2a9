// CPU cost of the default city: one headless frame, building the scene, and (with
// the app built) gathering one camera's draw list, all without a GPU.
#include <benchmark/benchmark.h>

#include <array>

#include "content/DefaultCity.h"
#include "platform/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#ifdef SKY_BENCH_DRAW_LIST
#include "app/render/DrawList.h"
#endif

namespace {

std::unique_ptr<sky::World> MakeCity() {
    sky::Log::SetConsoleEnabled(false);
    auto world = std::make_unique<sky::World>(12345);
    sky::EngineOptions options;
    options.headless = true;
    sky::InstallEngineSystems(*world, options);
    sky::Camera::SetScreenSize(1280, 720);
    world->LoadScene(sky::content::BuildDefaultCity, "City");
    world->Step(1.0 / 60.0);
    return world;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto world = MakeCity();
    // Each pass's share of the frame, in microseconds per frame, from the world's own
    // timers (a step closes the frame before it, so each step reads the previous frame).
    std::array<double, sky::kFramePassCount> passes{};
    for (auto _ : state) {
        world->Step(1.0 / 60.0);
        for (size_t p = 0; p < sky::kFramePassCount; ++p)
            passes[p] += world->frameTimings.lastSeconds(static_cast<sky::FramePass>(p));
    }
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
    const double frames = static_cast<double>(state.iterations());
    for (size_t p = 0; p < sky::kFramePassCount; ++p)
        if (passes[p] > 0)
            state.counters[sky::FramePassName(static_cast<sky::FramePass>(p))] = passes[p] * 1e6 / frames;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildDefaultCity(benchmark::State& state) {
    auto world = MakeCity();
    for (auto _ : state) world->LoadScene(sky::content::BuildDefaultCity, "City");
}
BENCHMARK(BM_BuildDefaultCity)->Unit(benchmark::kMillisecond);

#ifdef SKY_BENCH_DRAW_LIST
void BM_DrawList(benchmark::State& state) {
    auto world = MakeCity();
    sky::DrawList list;
    const auto& registry = *sky::RenderRegistry::Of(*world);
    const auto* settings = sky::RenderSettings::Of(*world);
    for (auto _ : state) {
        list.Build(registry, *sky::Camera::main(), settings);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["renderers"] = static_cast<double>(registry.renderers.size());
    state.counters["drawn"] = static_cast<double>(list.instances.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
