/*
 * Carries one bake from request to outcome: it tries the disk cache, builds the tiles on a miss
 * and stores a clean result. RunNavBake does this in one blocking call, which NavBakeJob runs on a
 * thread of its own; without a thread, Advance does the same work in slices on the caller's.
 * Either way outcome_ is complete before done_ is set, and Finish hands it over and frees the job
 * for the next request.
 */
#include "platform/navigation/detail/NavBakeJob.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace sky {
namespace {
// The steady clock is not moved by changes to the system time, so a duration cannot come out
// negative.
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

namespace {

// The disk cache's file for the request (empty without one) and, on a hit, its tiles.
bool ReadDiskCache(const NavBakeRequest& q, NavBakeOutcome& out, std::filesystem::path& file) {
    file.clear();
    if (!q.cache || q.cacheFolder.empty()) return false;
    // Set before the lookup, because after a miss KeepBake writes the new bake to this same path.
    file = NavBakeCacheFile(q.cacheFolder, q.key);
    NavBakeBytes bytes;
    std::string why;
    if (ReadNavBakeFile(file, bytes, why) && DeserializeBake(bytes, q.key, out.tiles, why)) {
        out.source = NavMeshBakeSource::DiskCache;
        out.blob = std::make_shared<const NavBakeBytes>(std::move(bytes));
        return true;
    }
    // A file that is simply absent leaves why empty, so an ordinary miss gives no warning.
    if (!why.empty())
        out.messages.push_back({LogLevel::Warning, "NavigationSystem: кэш навигационной сетки не подходит (" +
                                                       file.string() + "): " + why + "; сетка строится заново"});
    return false;
}

// Only clean bakes are kept: a failed one says why again next time.
void KeepBake(const NavBakeRequest& q, const std::filesystem::path& file, NavBakeOutcome& out) {
    if (!q.cache || out.tiles.tiles.empty() || !out.tiles.error.empty()) return;
    auto bytes = std::make_shared<const NavBakeBytes>(SerializeBake(out.tiles, q.key));
    std::string why;
    // A failed write is only a warning: the block is still handed on in out.blob. Pruning follows
    // a successful write, when the new file is among the newest.
    if (!file.empty() && !WriteNavBakeFile(file, *bytes, why))
        out.messages.push_back({LogLevel::Warning, "NavigationSystem: кэш навигационной сетки не записан (" +
                                                       file.string() + "): " + why});
    else if (!file.empty())
        PruneNavBakeFolder(file.parent_path(), q.cacheFilesKept);
    out.blob = std::move(bytes);
}

}  // namespace

NavBakeOutcome RunNavBake(const NavBakeRequest& q) {
    const auto start = std::chrono::steady_clock::now();
    NavBakeOutcome out;
    std::filesystem::path file;
    if (!ReadDiskCache(q, out, file)) {
        NavMeshBuilder::Build(q.vertices, q.indices, q.settings, out.tiles);
        KeepBake(q, file, out);
    }
    out.milliseconds = MsSince(start);
    return out;
}

// On false, blob, source and milliseconds keep their values and no message is added. On success
// the block is shared, not copied.
bool OutcomeFromBlob(const NavBakeBlob& blob, NavBakeKey key, NavBakeOutcome& out) {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    if (!blob || !DeserializeBake(*blob, key, out.tiles, why)) return false;
    out.blob = blob;
    out.source = NavMeshBakeSource::ProcessCache;
    out.milliseconds = MsSince(start);
    return true;
}

// Destroying a std::thread that is still joinable ends the program, so this waits for the bake,
// however long it takes.
NavBakeJob::~NavBakeJob() {
    if (thread_.joinable()) thread_.join();
}

void NavBakeJob::Start(NavBakeRequest request, bool threaded) {
    // Completes the earlier bake and drops its outcome; its thread must be joined before thread_
    // can be assigned again.
    if (active_) Finish();
    request_ = std::move(request);
    outcome_ = NavBakeOutcome{};
    sliced_.reset();
    spentMs_ = 0;
    done_.store(false, std::memory_order_release);
    active_ = true;
    onThread_ = threaded;
    // Comes last, since Run reads request_ and onThread_ and writes outcome_ as soon as the thread
    // exists.
    if (threaded) thread_ = std::thread(&NavBakeJob::Run, this);
}

void NavBakeJob::Run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Frames come first: the bake (and the threads it starts, which inherit this) takes
    // whatever the game leaves. Linux keeps a nice value per thread.
    if (onThread_) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    outcome_ = RunNavBake(request_);
    // Stored with release after outcome_ is written, so a thread that sees true through an acquire
    // load sees the whole outcome too.
    done_.store(true, std::memory_order_release);
}

bool NavBakeJob::Advance(double milliseconds) {
    if (!active_ || onThread_ || ready()) return ready();
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    // On the first call the cache read and Begin run outside the time budget, which is passed to
    // Step alone.
    if (!sliced_) {
        if (ReadDiskCache(request_, outcome_, file_)) {
            done = true;
        } else {
            sliced_ = std::make_unique<NavMeshSlicedBuild>();
            done = !sliced_->Begin(request_.vertices, request_.indices, request_.settings);
        }
    }
    if (!done && sliced_) done = sliced_->Step(milliseconds);
    // Also reached when Begin returned false: Finish still fills the tiles, and KeepBake decides
    // whether they are worth storing.
    if (done && sliced_) {
        sliced_->Finish(outcome_.tiles);
        sliced_.reset();
        KeepBake(request_, file_, outcome_);
    }
    // Sums the time spent inside these calls, not the frames between them: three calls of 6 ms
    // report 18.
    spentMs_ += MsSince(start);
    if (done) {
        outcome_.milliseconds = spentMs_;
        done_.store(true, std::memory_order_release);
    }
    return done;
}

NavBakeOutcome NavBakeJob::Finish() {
    if (!active_) return {};
    // Without a thread, the rest of the build runs right here with a budget of 1e9 ms per call.
    if (thread_.joinable()) thread_.join();
    else
        while (!Advance(1e9)) {
        }
    active_ = onThread_ = false;
    request_ = NavBakeRequest{};
    return std::move(outcome_);
}

}  // namespace sky
