#pragma once
// Internal to the navigation module: one bake, from the disk cache or from Recast, on a
// thread of its own or on the caller's.
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/navigation/detail/NavBakeCache.h"
#include "platform/navigation/detail/NavMeshBuilder.h"

namespace sky {

struct NavBakeRequest {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    NavMeshBuildSettings settings;
    NavBakeKey key = 0;
    std::filesystem::path cacheFolder;  // empty: no disk cache
    bool cache = true;                  // false: neither read nor kept anywhere
    size_t cacheFilesKept = 8;
};

struct NavBakeOutcome {
    BakedTiles tiles;
    NavBakeBlob blob;  // the tiles as the caches keep them; null when not worth keeping
    NavMeshBakeSource source = NavMeshBakeSource::Baked;
    // Said later on the main thread: log sinks are not made for other threads.
    std::vector<LogEntry> messages;
    double milliseconds = 0;
};

// Reads the disk cache, else bakes and writes it. Touches nothing but the request.
NavBakeOutcome RunNavBake(const NavBakeRequest& request);
// The tiles of a blob the process cache holds.
bool OutcomeFromBlob(const NavBakeBlob& blob, NavBakeKey key, NavBakeOutcome& out);

class NavBakeJob {
public:
    NavBakeJob() = default;
    ~NavBakeJob();
    NavBakeJob(const NavBakeJob&) = delete;
    NavBakeJob& operator=(const NavBakeJob&) = delete;

    // Threaded: starts at once on a thread of its own. Otherwise the work is done by
    // Advance, a slice at a time, or by Finish.
    void Start(NavBakeRequest request, bool threaded);
    // Without a thread: reads the disk cache, or bakes tiles for about that long (at least
    // one); true once the bake is done.
    bool Advance(double milliseconds);
    bool active() const { return active_; }
    bool threaded() const { return onThread_; }
    bool ready() const { return done_.load(std::memory_order_acquire); }  // Finish will not wait
    // Waits for (or does) the work; the job is idle again afterwards.
    NavBakeOutcome Finish();

private:
    void Run();

    NavBakeRequest request_;
    NavBakeOutcome outcome_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    bool active_ = false;
    bool onThread_ = false;  // written before the thread starts, read by it
    // The slices' state without a thread.
    std::unique_ptr<NavMeshSlicedBuild> sliced_;
    std::filesystem::path file_;
    double spentMs_ = 0;
};

}  // namespace sky
