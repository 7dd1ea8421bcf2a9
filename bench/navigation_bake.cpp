// The navigation mesh of a 600 m city-like grid with towers up to 150 m: the cold bake on
// every core the process may use, on four and on one, and the same mesh taken from the
// caches a second start finds (the disk file, the process's memory).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "NavigationCityScene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

namespace {
using namespace sky;

const TriangleSoup& City() {
    static const TriangleSoup city = bench::MakeCityGrid();
    return city;
}

void BM_BakeCity(benchmark::State& state) {
    NavMeshBuildSettings settings;
    settings.maxThreads = static_cast<int>(state.range(0));
    NavMeshBakeResult result;
    for (auto _ : state) {
        NavMesh mesh;
        result = mesh.Bake(City().vertices, City().indices, settings);
        benchmark::DoNotOptimize(result.polygons);
    }
    if (!result.ok) state.SkipWithError("bake failed");
    state.counters["tiles"] = result.tiles;
    state.counters["polygons"] = result.polygons;
    state.counters["triangles"] = static_cast<double>(City().triangleCount());
}

// 0: one thread per core of the process's affinity mask.
BENCHMARK(BM_BakeCity)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// A world's NavigationSystem baking the city with a warm cache: range 0 reads the disk file
// (a new process), 1 takes the mesh from the process (a second world in the same one).
void BM_CachedCity(benchmark::State& state) {
    const bool fromDisk = state.range(0) == 0;
    const auto folder =
        std::filesystem::temp_directory_path() / ("skyhop-bench-navcache-" + std::to_string(::getpid()));
    NavigationSystem::ClearProcessCache();
    NavMeshBakeResult result;
    {
        World warm(1);
        auto& nav = warm.AddSystem<NavigationSystem>();
        nav.cacheFolder = folder;
        nav.Bake(City().vertices, City().indices);  // writes the file and fills the process cache
    }
    for (auto _ : state) {
        if (fromDisk) NavigationSystem::ClearProcessCache();
        World world(1);
        auto& nav = world.AddSystem<NavigationSystem>();
        nav.cacheFolder = folder;
        nav.Bake(City().vertices, City().indices);
        result = nav.lastBake();
        benchmark::DoNotOptimize(result.polygons);
    }
    const NavMeshBakeSource expected = fromDisk ? NavMeshBakeSource::DiskCache : NavMeshBakeSource::ProcessCache;
    if (!result.ok || result.source != expected) state.SkipWithError("not a cache hit");
    state.counters["polygons"] = result.polygons;
    std::filesystem::remove_all(folder);
    NavigationSystem::ClearProcessCache();
}

BENCHMARK(BM_CachedCity)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
