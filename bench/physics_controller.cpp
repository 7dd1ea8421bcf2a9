// CharacterController::Move next to the raw Bullet sweeps it is built on, on the same
// small scene, so our overhead per call can be read off as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsSystem.h"

using namespace sky;

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 3;  // of the walked circle
// Together with kDt this makes 5 * 0.02 = 0.1 units of travel per frame.
constexpr float kSpeed = 5;

void Box(World& w, const Vec3& pos, const Vec3& size, bool trigger = false) {
    auto* g = w.CreateObject("box");
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    // Placed after the collider is added, so the physics side learns the pose only when transforms
    // are next synchronised.
    g->transform().SetPosition(pos);
}

// A floor, four walls, some crates and triggers: the neighbourhood of one character.
std::unique_ptr<World> MakeScene() {
    Log::SetConsoleEnabled(false);
    auto w = std::make_unique<World>();
    InstallEngineSystems(*w, EngineOptions{});
    // Centred half a unit down and one unit thick, which puts the floor's top at y = 0, the level
    // the heights below are measured from.
    Box(*w, Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    // The walls are one unit thick and centred 8 out, so their inner faces stand at 7.5.
    for (int s = -1; s <= 1; s += 2) {
        Box(*w, Vec3(8.0f * s, 1.5f, 0), Vec3(1, 3, 17));
        Box(*w, Vec3(0, 1.5f, 8.0f * s), Vec3(17, 3, 1));
    }
    // 0.785 rad is about 45 degrees, so eight crates ring the centre at radius 6. The walked
    // circle has radius 3 and stays clear of them, of the walls and of the triggers at z = -5: the
    // sweeps search the neighbourhood without being stopped sideways.
    for (int i = 0; i < 8; ++i) {
        const float a = 0.785f * i;
        Box(*w, Vec3(6 * std::cos(a), 0.5f, 6 * std::sin(a)), Vec3(1, 1, 1));
    }
    for (int i = 0; i < 3; ++i) Box(*w, Vec3(-5 + 5.0f * i, 1, -5), Vec3(1, 2, 1), true);
    // No benchmark here steps the world, so the poses set above have to be handed to physics
    // before the first sweep.
    w->GetSystem<PhysicsSystem>()->SyncTransforms();
    return w;
}

Vec3 OnCircle(float angle, float y) { return Vec3(kRadius * std::cos(angle), y, kRadius * std::sin(angle)); }
// Arc length over radius: 0.1 / 3 is about 0.033 rad per frame, or some 188 frames to a lap.
constexpr float kAngleStep = kSpeed * kDt / kRadius;
constexpr float kFall = 1.0f * kDt;     // what a grounded walker passes down each frame
constexpr float kCenterY = 1.082f;      // capsule centre resting on the floor

// Times Move on the open floor. The sweep counter is read before and after the loop, so the
// reported number is an average over the timed moves.
void ControllerMoveWalk(benchmark::State& state) {
    auto w = MakeScene();
    auto* g = w->CreateObject("player");
    auto* cc = g->AddComponent<CharacterController>();
    g->transform().SetPosition(OnCircle(0, 1));
    // One move before the counter is read keeps the initial contact with the floor out of the
    // average.
    cc->Move(Vec3(0, -kFall, 0));
    float angle = 0;
    const uint64_t before = ControllerSweepCount(*w->GetSystem<PhysicsSystem>());
    for (auto _ : state) {
        const Vec3 p = cc->transform().position();
        // Both circle points use the same y, which cancels in the subtraction: step is purely
        // horizontal and the fall is added separately. It comes from the ideal circle rather than
        // from p, so drift in the real position is not corrected.
        const Vec3 next = OnCircle(angle + kAngleStep, p.y);
        const Vec3 step = next - OnCircle(angle, p.y);
        benchmark::DoNotOptimize(cc->Move(step + Vec3(0, -kFall, 0)));
        angle += kAngleStep;
    }
    const double sweeps = static_cast<double>(ControllerSweepCount(*w->GetSystem<PhysicsSystem>()) - before);
    state.counters["sweeps_per_move"] = sweeps / static_cast<double>(state.iterations());
    // A check on the run: 0 means the walker ended off the ground and the times are not those of
    // walking.
    state.counters["grounded"] = cc->isGrounded() ? 1 : 0;
}

// The same two sweeps Move makes while walking: sideways, then down by the fall plus the
// ground-following reach (stepOffset).
void RawSweepsOfAWalk(benchmark::State& state) {
    auto w = MakeScene();
    // Radius 0.5 and height 2, each grown by a margin of 0.08 per side, give the 0.58 and 2.16
    // written out in the next benchmark.
    RawCapsuleSweep sweep(*w->GetSystem<PhysicsSystem>(), 0.5f + 0.08f, 2 + 2 * 0.08f);
    float angle = 0, f = 0;
    for (auto _ : state) {
        const Vec3 from = OnCircle(angle, kCenterY), to = OnCircle(angle + kAngleStep, kCenterY);
        benchmark::DoNotOptimize(sweep.Sweep(from, to, f));
        // Starts where the sideways sweep was aimed, whatever that sweep met, and reaches down
        // 0.02 + 0.3 = 0.32.
        benchmark::DoNotOptimize(sweep.Sweep(to, to - Vec3(0, kFall + 0.3f, 0), f));
        angle += kAngleStep;
    }
}

// The sideways sweep alone, as a unit price for one query. It shows in the table, but no printed
// ratio uses it.
void RawSingleSweep(benchmark::State& state) {
    auto w = MakeScene();
    RawCapsuleSweep sweep(*w->GetSystem<PhysicsSystem>(), 0.58f, 2.16f);
    float angle = 0, f = 0;
    for (auto _ : state) {
        const Vec3 from = OnCircle(angle, kCenterY), to = OnCircle(angle + kAngleStep, kCenterY);
        benchmark::DoNotOptimize(sweep.Sweep(from, to, f));
        angle += kAngleStep;
    }
}

// Pressing diagonally into a wall: slide, a refused step attempt, ground following.
void ControllerMoveAlongWall(benchmark::State& state) {
    auto w = MakeScene();
    auto* g = w->CreateObject("player");
    auto* cc = g->AddComponent<CharacterController>();
    // The wall's inner face is at x = 7.5, so a capsule of radius 0.58 touches it near x = 6.92,
    // about six moves of 0.07 away.
    g->transform().SetPosition(Vec3(6.5f, 1, -6));
    cc->Move(Vec3(0, -kFall, 0));
    const uint64_t before = ControllerSweepCount(*w->GetSystem<PhysicsSystem>());
    int frame = 0;
    for (auto _ : state) {
        // A hundred moves ask for 7 units along z. Without the return the walk would end at an
        // obstacle or the far wall, and the loop would time a blocked controller. The y is the
        // resting height, so no drop follows.
        if (++frame % 100 == 0) g->transform().SetPosition(Vec3(6.5f, 1.082f, -6));
        benchmark::DoNotOptimize(cc->Move(Vec3(0.07f, -kFall, 0.07f)));
    }
    const double sweeps = static_cast<double>(ControllerSweepCount(*w->GetSystem<PhysicsSystem>()) - before);
    state.counters["sweeps_per_move"] = sweeps / static_cast<double>(state.iterations());
}

// These names are used both to register the benchmarks and to look up their times in the reporter,
// so the two sides can't drift apart.
const char* const kMove = "Controller.Move/walk";
const char* const kRawWalk = "RawBullet.convexSweepTest/walk_side+down(2 sweeps)";
const char* const kRawOne = "RawBullet.convexSweepTest/single";
const char* const kWall = "Controller.Move/slide_along_wall";

// Prints the ratios the numbers above are for.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the fastest one is kept: other load on the machine only adds time.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            // Mean, median and the other aggregates are skipped; only the "min" statistic
            // registered in main counts.
            if (aggregate && r.aggregate_name != "min") continue;
            // Once a minimum is stored, a plain run of the same benchmark may not overwrite it.
            // Without repetitions there is no aggregate and the plain run is what stays.
            if (!aggregate && mins_.count(name)) continue;
            // Time per iteration in the run's own unit, nanoseconds by default, which the printed
            // text relies on.
            times_[name] = r.GetAdjustedRealTime();
            if (aggregate) mins_[name] = true;
            if (auto it = r.counters.find("sweeps_per_move"); it != r.counters.end()) sweeps_[name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark left out by a filter reads as 0, which drops its line below and avoids
        // dividing by zero.
        auto t = [&](const char* n) { return times_.count(n) ? times_[n] : 0.0; };
        if (t(kMove) > 0 && t(kRawWalk) > 0)
            std::printf("\nMove (walking) / the same raw Bullet sweeps: %.2fx  (%.0f ns vs %.0f ns, %.2f sweeps per Move)\n",
                        t(kMove) / t(kRawWalk), t(kMove), t(kRawWalk), sweeps_[kMove]);
        if (t(kWall) > 0)
            std::printf("Move (sliding along a wall): %.0f ns for %.2f sweeps per Move\n", t(kWall), sweeps_[kWall]);
    }

private:
    std::map<std::string, double> times_, sweeps_;
    std::map<std::string, bool> mins_;
};

// Needs a non-empty vector, since the result of min_element is dereferenced.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    // Registered at run time so that each one can carry the "min" statistic; this has to happen
    // before the run starts.
    for (auto* b : {benchmark::RegisterBenchmark(kMove, ControllerMoveWalk),
                    benchmark::RegisterBenchmark(kRawWalk, RawSweepsOfAWalk),
                    benchmark::RegisterBenchmark(kRawOne, RawSingleSweep),
                    benchmark::RegisterBenchmark(kWall, ControllerMoveAlongWall)})
        b->ComputeStatistics("min", Fastest);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
