// One frame of the tween stage with 1000 endless tweens on 1000 transforms,
// plus a world frame with the same load (what a busy HUD and city might run).
#include <benchmark/benchmark.h>

#include "platform/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Deals the objects out over four kinds of tween in turn, so 1000 objects give 250 of each. All
// loop without end (-1), so the load does not shrink however long the benchmark runs.
void Populate(sky::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        sky::GameObject* g = world.CreateObject("Tweened");
        auto& t = g->transform();
        switch (i % 4) {
        case 0: sky::Tween::Scale(t, 1.2f, 0.5f).SetLoops(-1, sky::LoopType::Yoyo); break;
        case 1:
            sky::Tween::MoveY(t, 2.0f, 0.75f).SetLoops(-1, sky::LoopType::Yoyo).SetEase(sky::Ease::InOutSine);
            break;
        case 2:
            // A full turn ends in the orientation it began with, so the restart shows no jump.
            sky::Tween::Rotate(t, sky::Vec3(0, 360, 0), 2.0f, sky::RotateMode::FastBeyond360)
                .SetLoops(-1)
                .SetEase(sky::Ease::Linear);
            break;
        default: {
            // Two moves of 0.25 s, out and back to zero, make a loop of half a second.
            sky::Sequence s = sky::Sequence::Create(world);
            s.Append(sky::Tween::LocalMove(t, sky::Vec3(1, 0, 0), 0.25f))
                .Append(sky::Tween::LocalMove(t, sky::Vec3(0), 0.25f))
                .SetLoops(-1);
            break;
        }
        }
    }
}

void BM_TweenStage1000(benchmark::State& state) {
    sky::Log::SetConsoleEnabled(false);
    sky::World world;
    sky::InstallEngineSystems(world, {});
    Populate(world, 1000);
    auto* tweens = world.GetSystem<sky::TweenSystem>();
    // The stage is called directly, without World::Step, so the frame time has to be set by hand,
    // both scaled and unscaled.
    world.time.deltaTime = world.time.unscaledDeltaTime = 1.0 / 60.0;
    for (auto _ : state) tweens->OnTweenStage();
    state.counters["tweens"] = tweens->ActiveCount();
}
BENCHMARK(BM_TweenStage1000);

// Goes through World::Step, so the other engine systems are timed along with the tweens.
void BM_WorldFrameWith1000Tweens(benchmark::State& state) {
    sky::Log::SetConsoleEnabled(false);
    sky::World world;
    sky::InstallEngineSystems(world, {});
    Populate(world, 1000);
    for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_WorldFrameWith1000Tweens);

}  // namespace

BENCHMARK_MAIN();
