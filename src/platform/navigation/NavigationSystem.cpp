/*
 * Owns a world's navigation mesh and agent crowd, and runs the bakes that replace the mesh.
 * Requests go through BakeFrom, which takes a cached result, bakes on the spot or starts a job;
 * each result that is used passes through Apply, which swaps the mesh under the crowd.
 * OnFrameStart completes a job once it is due, and WaitForBake does so earlier when a path or ray
 * query needs the mesh. The crowd moves after each Update.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/detail/NavBakeJob.h"
#include "platform/navigation/detail/NavCrowd.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

const char* SourceNote(NavMeshBakeSource source) {
    switch (source) {
        case NavMeshBakeSource::ProcessCache: return " (из кэша процесса)";
        case NavMeshBakeSource::DiskCache: return " (из кэша на диске)";
        case NavMeshBakeSource::Baked: break;
    }
    return "";
}

}  // namespace

struct NavigationSystem::Impl {
    explicit Impl(const Vec3& snapExtents) : crowd(mesh, snapExtents) {}
    NavMesh mesh;
    NavCrowd crowd;  // after the mesh: it is dropped first
    NavMeshBakeResult lastBake;
    bool loading = false;  // between unloading a scene and its load finishing
    NavBakeJob job;        // the bake under way, if any
    int64_t jobFrame = 0;  // the frame it was started in
    NavBakeKey jobKey = 0;
    bool jobKeep = false;  // its mesh goes into the process cache

    // Puts a finished bake in place, says how it went and lets the agents on.
    bool Apply(NavBakeOutcome&& outcome, NavBakeKey key, bool keep);
};

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>(snapExtents)) {}
NavigationSystem::~NavigationSystem() = default;

NavCrowd& NavigationSystem::crowd() { return impl_->crowd; }
void NavigationSystem::SetCrowdResting(bool on) { impl_->crowd.rest().enabled = on; }
int NavigationSystem::restingAgentCount() const { return impl_->crowd.rest().parkedCount(); }
bool NavigationSystem::isLoading() const { return impl_->loading; }
bool NavigationSystem::isBaking() const { return impl_->job.active(); }
const NavMeshBakeResult& NavigationSystem::lastBake() const { return impl_->lastBake; }
bool NavigationSystem::hasNavMesh() const { return impl_->mesh.isValid(); }
const NavMesh& NavigationSystem::navMesh() const { return impl_->mesh; }
NavMesh& NavigationSystem::navMesh() { return impl_->mesh; }
int NavigationSystem::agentCount() const { return impl_->crowd.agentCount(); }
void NavigationSystem::ClearProcessCache() { NavBakeMemoryCache::Clear(); }

bool NavigationSystem::Impl::Apply(NavBakeOutcome&& outcome, NavBakeKey key, bool keep) {
    for (const LogEntry& e : outcome.messages) Log::Write(e.level, e.line);
    // The crowd must let go of the old mesh before Adopt destroys it.
    crowd.Release();
    NavMeshBakeResult r = mesh.Adopt(outcome.tiles);
    // Adopt timed only its own work; the bake's time is added to it.
    r.milliseconds += outcome.milliseconds;
    r.source = outcome.source;
    lastBake = r;
    if (r.skippedTriangles > 0)
        Log::Warning("NavigationSystem: пропущено некорректных треугольников: " + std::to_string(r.skippedTriangles));
    if (r.noGeometry)
        Log::Warning("NavigationSystem: нет геометрии для навигационной сетки, навигация недоступна");
    else if (!r.error.empty())
        Log::Error("NavigationSystem: ошибка построения навигационной сетки: " + r.error);
    if (r.ok) {
        Log::Info("NavigationSystem: навигационная сетка построена: " + std::to_string(r.tiles) + " тайлов, " +
                  std::to_string(r.polygons) + " полигонов, " + text::Fixed(r.milliseconds, 1) + " мс" +
                  SourceNote(r.source));
        // A result from disk is stored too, so the next request for the same key is met from
        // memory. Failed bakes are not kept.
        if (keep && outcome.source != NavMeshBakeSource::ProcessCache)
            NavBakeMemoryCache::Put(key, std::move(outcome.blob));
    }
    // Also done after a failed bake, or the agents would wait for a mesh that is not coming.
    crowd.SetWaiting(false);
    crowd.Bind();
    return r.ok;
}

bool NavigationSystem::BakeFrom(std::vector<Vec3> vertices, std::vector<int> indices, bool async) {
    if (impl_->job.active()) impl_->job.Finish();  // superseded: its mesh is never shown
    NavBakeRequest q;
    q.settings = settings;
    q.cache = useCache;
    q.cacheFolder = cacheFolder;
    q.cacheFilesKept = cacheFilesKept;
    if (useCache) {
        // The key is computed while the arrays still hold their data; they are moved into the
        // request below.
        q.key = NavBakeKeyOf(vertices, indices, settings);
        NavBakeOutcome hit;
        // A hit is applied at once even if async was asked for, so the agents have no wait.
        if (OutcomeFromBlob(NavBakeMemoryCache::Find(q.key), q.key, hit))
            return impl_->Apply(std::move(hit), q.key, true);
    }
    q.vertices = std::move(vertices);
    q.indices = std::move(indices);
    // Only the background path adjusts the thread count: with 0 set and 8 usable cores the job
    // gets 7, and with a single core it still gets 1.
    if (!async) return impl_->Apply(RunNavBake(q), q.key, useCache);
    // Behind the frames the bake leaves the main thread a core of its own.
    if (q.settings.maxThreads <= 0) q.settings.maxThreads = std::max(1, NavMeshBuilder::UsableCores() - 1);
    // The old mesh goes now: agents wait for the new one rather than walk the old.
    impl_->crowd.Release();
    impl_->mesh.Clear();
    impl_->crowd.SetWaiting(true);
    impl_->jobFrame = world ? world->time.frameCount : 0;
    impl_->jobKey = q.key;
    impl_->jobKeep = useCache;
    // From here true means started, not succeeded; the outcome shows in lastBake once Apply has
    // run.
    impl_->job.Start(std::move(q), bakeOnWorker);
    return true;
}

bool NavigationSystem::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    return BakeFrom(vertices, indices, false);
}

// Without a geometry source or a world the arrays stay empty and are baked all the same, so the
// old mesh is dropped.
bool NavigationSystem::Rebake() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    if (geometrySource && world) geometrySource(*world, walkableLayerMask, vertices, indices);
    return BakeFrom(std::move(vertices), std::move(indices), false);
}

// With no job under way it just tells whether there is a mesh; otherwise it finishes the job now
// and applies it.
bool NavigationSystem::WaitForBake() {
    if (!impl_->job.active()) return hasNavMesh();
    return impl_->Apply(impl_->job.Finish(), impl_->jobKey, impl_->jobKeep);
}

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
    return impl_->mesh.SamplePosition(point, maxDistance, hit);
}

// Does not wait for a bake: until the mesh arrives it returns false, yet still draws its values
// from the world's generator.
bool NavigationSystem::RandomPoint(Vec3& out) { return world && impl_->mesh.RandomPoint(world->random, out); }

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                     NavMeshPathStatus* status) {
    // Finishes a running bake first, so this call can take as long as the rest of that bake.
    WaitForBake();
    return impl_->mesh.CalculatePath(from, to, snapExtents, corners, status);
}

bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) {
    WaitForBake();
    return impl_->mesh.Raycast(from, to, hit);
}

// A threaded job is only polled. An unthreaded one started in frame 10 gets its first slice in
// frame 12, and Advance tells when it is done. A negative slice length counts as 0.
void NavigationSystem::OnFrameStart() {
    NavBakeJob& job = impl_->job;
    if (!job.active()) return;
    // Without a thread the bake takes a slice of each frame from the second on: the first
    // is drawn without it.
    const bool due = job.threaded() ? job.ready()
                                    : world && world->time.frameCount > impl_->jobFrame + 1 &&
                                          job.Advance(std::max(0.0, bakeSliceMs));
    if (due) WaitForBake();
}

void NavigationSystem::OnAfterUpdate() {
    if (world) impl_->crowd.Update(world->time.dt());
}

// Agents enabled from now until OnSceneLoaded register with a false flag.
void NavigationSystem::OnSceneUnloading() { impl_->loading = true; }

void NavigationSystem::OnSceneLoaded() {
    impl_->loading = false;
    if (!geometrySource) {
        // Without a source the present mesh stays in use. If a bake is running, Apply will bind
        // the agents instead.
        if (!isBaking()) impl_->crowd.Bind();  // agents woken by the load go onto the mesh there is
        return;
    }
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    if (world) geometrySource(*world, walkableLayerMask, vertices, indices);
    BakeFrom(std::move(vertices), std::move(indices), asyncBake);
}

}  // namespace sky
