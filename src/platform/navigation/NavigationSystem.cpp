#include "platform/navigation/NavigationSystem.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/detail/NavCrowd.h"
#include "platform/text/Format.h"

namespace sky {

struct NavigationSystem::Impl {
    explicit Impl(const Vec3& snapExtents) : crowd(mesh, snapExtents) {}
    NavMesh mesh;
    NavCrowd crowd;  // after the mesh: it is dropped first
    NavMeshBakeResult lastBake;
    bool loading = false;  // between unloading a scene and its load finishing
};

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>(snapExtents)) {}
NavigationSystem::~NavigationSystem() = default;

NavCrowd& NavigationSystem::crowd() { return impl_->crowd; }
bool NavigationSystem::isLoading() const { return impl_->loading; }
const NavMeshBakeResult& NavigationSystem::lastBake() const { return impl_->lastBake; }
bool NavigationSystem::hasNavMesh() const { return impl_->mesh.isValid(); }
const NavMesh& NavigationSystem::navMesh() const { return impl_->mesh; }
NavMesh& NavigationSystem::navMesh() { return impl_->mesh; }
int NavigationSystem::agentCount() const { return impl_->crowd.agentCount(); }

bool NavigationSystem::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    impl_->crowd.Release();
    const NavMeshBakeResult& r = impl_->lastBake = impl_->mesh.Bake(vertices, indices, settings);
    if (r.skippedTriangles > 0)
        Log::Warning("NavigationSystem: пропущено некорректных треугольников: " + std::to_string(r.skippedTriangles));
    if (r.noGeometry)
        Log::Warning("NavigationSystem: нет геометрии для навигационной сетки, навигация недоступна");
    else if (!r.error.empty())
        Log::Error("NavigationSystem: ошибка построения навигационной сетки: " + r.error);
    if (r.ok)
        Log::Info("NavigationSystem: навигационная сетка построена: " + std::to_string(r.tiles) + " тайлов, " +
                  std::to_string(r.polygons) + " полигонов, " + text::Fixed(r.milliseconds, 1) + " мс");
    impl_->crowd.Bind();
    return r.ok;
}

bool NavigationSystem::Rebake() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    if (geometrySource && world) geometrySource(*world, walkableLayerMask, vertices, indices);
    return Bake(vertices, indices);
}

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
    return impl_->mesh.SamplePosition(point, maxDistance, hit);
}

bool NavigationSystem::RandomPoint(Vec3& out) { return world && impl_->mesh.RandomPoint(world->random, out); }

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                     NavMeshPathStatus* status) const {
    return impl_->mesh.CalculatePath(from, to, snapExtents, corners, status);
}

bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const {
    return impl_->mesh.Raycast(from, to, hit);
}

void NavigationSystem::OnAfterUpdate() {
    if (world) impl_->crowd.Update(world->time.dt());
}

void NavigationSystem::OnSceneUnloading() { impl_->loading = true; }

void NavigationSystem::OnSceneLoaded() {
    impl_->loading = false;
    if (geometrySource) Rebake();
    else impl_->crowd.Bind();  // agents woken by the load go onto the mesh there is
}

}  // namespace sky
