/*
 * Builds the perf section from the world's frame timings and its storage, with times given in
 * microseconds to one decimal.
 */
#include "app/automation/PerfDump.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/storage/Storage.h"

namespace sky {
namespace {
// Microseconds to a tenth, enough to compare passes and short enough to read.
double Us(double seconds) { return std::round(seconds * 1e7) / 10; }
}  // namespace

nlohmann::ordered_json PerfDumpSection(World& world) {
    const FrameTimings& t = world.frameTimings;
    nlohmann::ordered_json s;
    s["framesMeasured"] = t.framesMeasured();
    s["lastFrameUs"] = Us(t.lastTotalSeconds());
    s["averageFrameUs"] = Us(t.averageTotalSeconds());
    nlohmann::ordered_json passes = nlohmann::ordered_json::object();
    // Passes appear in enum order, keyed by name, so two passes sharing a name would leave one
    // entry.
    for (size_t i = 0; i < kFramePassCount; ++i) {
        const auto pass = static_cast<FramePass>(i);
        passes[FramePassName(pass)] = {{"lastUs", Us(t.lastSeconds(pass))}, {"averageUs", Us(t.averageSeconds(pass))}};
    }
    s["passes"] = std::move(passes);
    const Storage* storage = world.GetSystem<Storage>();
    // A world without storage reports 0, the same as one with nothing left to write.
    s["pendingWrites"] = storage ? storage->pendingWrites() : 0;
    s["hookWatchdogMs"] = world.hookWatchdogSeconds * 1000;
    return s;
}

}  // namespace sky
