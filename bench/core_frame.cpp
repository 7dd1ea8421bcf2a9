// Per-frame cost of the component driver next to a plain virtual-call loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace sky;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
struct Idle : Component {};

struct PlainBase {
    // Needed because the loop's unique_ptr<PlainBase> deletes each PlainSpinner through the base
    // pointer.
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
// Same work as Spinner, so the gap between the two benchmarks is the driver's overhead rather than
// the update body.
struct PlainSpinner : PlainBase {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_WorldFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    const int n = static_cast<int>(state.range(0));
    world.LoadScene([n](World& w) {
        for (int i = 0; i < n; ++i) {
            auto* g = w.CreateObject("spinner");
            g->AddComponent<Spinner>();
            g->AddComponent<Idle>();  // no per-frame hooks: must cost nothing per frame
        }
    });
    world.time.fixedDeltaTime = 1e9;  // measure the frame driver, not fixed steps
    // One untimed step, so that first-frame work stays out of the measured loop.
    world.Step(1.0 / 60.0);
    for (auto _ : state) world.Step(1.0 / 60.0);
    // Counts spinner updates, not objects' components: 100 iterations at n = 10000 report
    // 1,000,000 items, and Idle adds none.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WorldFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> items;
    // Each item is its own heap allocation, so the loop pays for a pointer hop as well as the
    // virtual call.
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& it : items) it->Update();
        // Makes the compiler treat the angles as observed, so it cannot drop or merge the
        // additions across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
