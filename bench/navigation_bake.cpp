// Bake time of a 600 m city-like grid with towers up to 150 m, on every core and on one.
#include <benchmark/benchmark.h>

#include "NavigationCityScene.h"
#include "platform/navigation/NavMesh.h"

namespace {
using namespace sky;

void BM_BakeCity(benchmark::State& state) {
    static const TriangleSoup city = bench::MakeCityGrid();
    NavMeshBuildSettings settings;
    settings.maxThreads = static_cast<int>(state.range(0));
    NavMeshBakeResult result;
    for (auto _ : state) {
        NavMesh mesh;
        result = mesh.Bake(city.vertices, city.indices, settings);
        benchmark::DoNotOptimize(result.polygons);
    }
    if (!result.ok) state.SkipWithError("bake failed");
    state.counters["tiles"] = result.tiles;
    state.counters["polygons"] = result.polygons;
    state.counters["triangles"] = static_cast<double>(city.triangleCount());
}

// 0: as many threads as the hardware offers.
BENCHMARK(BM_BakeCity)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
