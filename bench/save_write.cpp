// A full save of the default city: what it costs the main thread with the writer
// thread on (collect and serialise), beside the whole synchronous write with its
// fsync; and the first frame of the city from an empty world.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/DefaultCity.h"
#include "platform/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/storage/Storage.h"
#include "save/GameSaveManager.h"

namespace {

std::filesystem::path BenchDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("skyhop-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<sky::World> MakeCity(const std::filesystem::path& dataDir) {
    sky::Log::SetConsoleEnabled(false);
    auto world = std::make_unique<sky::World>(12345);
    sky::EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    sky::InstallEngineSystems(*world, options);
    sky::Camera::SetScreenSize(1280, 720);
    world->LoadScene(sky::content::BuildDefaultCity, "City");
    world->Step(1.0 / 60.0);
    return world;
}

void RunSaves(benchmark::State& state, bool async) {
    const auto dir = BenchDataDir();
    {
        auto world = MakeCity(dir);
        auto& storage = *world->GetSystem<sky::Storage>();
        storage.asyncWrites = async;
        sky::GameSaveManager* manager = sky::GameSaveManager::Instance();
        if (!manager) {
            state.SkipWithError("no save manager in the city");
            return;
        }
        manager->SaveGame();
        storage.Flush();
        for (auto _ : state) {
            manager->SaveGame();
            state.PauseTiming();
            storage.Flush();  // the writer's work is not the main thread's
            state.ResumeTiming();
        }
        state.counters["fsyncs"] = static_cast<double>(storage.fileSyncs());
    }
    std::filesystem::remove_all(dir);
}

void BM_SaveMainThread(benchmark::State& state) { RunSaves(state, true); }
BENCHMARK(BM_SaveMainThread)->Unit(benchmark::kMicrosecond);

void BM_SaveSynchronous(benchmark::State& state) { RunSaves(state, false); }
BENCHMARK(BM_SaveSynchronous)->Unit(benchmark::kMicrosecond);

// From nothing to the end of the city's first frame, as a start-up pays it.
void BM_FirstFrame(benchmark::State& state) {
    const auto dir = BenchDataDir();
    for (auto _ : state) {
        auto world = MakeCity(dir);
        state.PauseTiming();
        world.reset();  // tearing down is not start-up
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
