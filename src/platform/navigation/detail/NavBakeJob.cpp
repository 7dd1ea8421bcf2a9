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
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

NavBakeOutcome RunNavBake(const NavBakeRequest& q) {
    const auto start = std::chrono::steady_clock::now();
    NavBakeOutcome out;
    std::filesystem::path file;
    if (q.cache && !q.cacheFolder.empty()) {
        file = NavBakeCacheFile(q.cacheFolder, q.key);
        NavBakeBytes bytes;
        std::string why;
        if (ReadNavBakeFile(file, bytes, why) && DeserializeBake(bytes, q.key, out.tiles, why)) {
            out.source = NavMeshBakeSource::DiskCache;
            out.blob = std::make_shared<const NavBakeBytes>(std::move(bytes));
            out.milliseconds = MsSince(start);
            return out;
        }
        if (!why.empty())
            out.messages.push_back({LogLevel::Warning, "NavigationSystem: кэш навигационной сетки не подходит (" +
                                                           file.string() + "): " + why + "; сетка строится заново"});
    }
    NavMeshBuilder::Build(q.vertices, q.indices, q.settings, out.tiles);
    // Only clean bakes are kept: a failed one says why again next time.
    if (q.cache && !out.tiles.tiles.empty() && out.tiles.error.empty()) {
        auto bytes = std::make_shared<const NavBakeBytes>(SerializeBake(out.tiles, q.key));
        std::string why;
        if (!file.empty() && !WriteNavBakeFile(file, *bytes, why))
            out.messages.push_back({LogLevel::Warning, "NavigationSystem: кэш навигационной сетки не записан (" +
                                                           file.string() + "): " + why});
        out.blob = std::move(bytes);
    }
    out.milliseconds = MsSince(start);
    return out;
}

bool OutcomeFromBlob(const NavBakeBlob& blob, NavBakeKey key, NavBakeOutcome& out) {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    if (!blob || !DeserializeBake(*blob, key, out.tiles, why)) return false;
    out.blob = blob;
    out.source = NavMeshBakeSource::ProcessCache;
    out.milliseconds = MsSince(start);
    return true;
}

NavBakeJob::~NavBakeJob() {
    if (thread_.joinable()) thread_.join();
}

void NavBakeJob::Start(NavBakeRequest request, bool threaded) {
    if (active_) Finish();
    request_ = std::move(request);
    outcome_ = NavBakeOutcome{};
    done_.store(false, std::memory_order_release);
    active_ = true;
    onThread_ = threaded;
    if (threaded) thread_ = std::thread(&NavBakeJob::Run, this);
}

void NavBakeJob::Run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Frames come first: the bake (and the threads it starts, which inherit this) takes
    // whatever the game leaves. Linux keeps a nice value per thread.
    if (onThread_) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    outcome_ = RunNavBake(request_);
    done_.store(true, std::memory_order_release);
}

NavBakeOutcome NavBakeJob::Finish() {
    if (!active_) return {};
    if (thread_.joinable()) thread_.join();
    else if (!ready()) Run();
    active_ = onThread_ = false;
    request_ = NavBakeRequest{};
    return std::move(outcome_);
}

}  // namespace sky
