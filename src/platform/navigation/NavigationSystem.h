#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshTypes.h"

namespace sky {

class NavCrowd;
class NavMesh;
class NavMeshAgent;

// Fills a triangle soup (three indices per triangle) with the static geometry on the
// given layers.
using NavGeometrySource =
    std::function<void(World&, uint32_t layerMask, std::vector<Vec3>& vertices, std::vector<int>& indices)>;

// The world's navigation: bakes the mesh when a scene has loaded, answers queries on it and
// drives the crowd of NavMeshAgents after Update.
class NavigationSystem : public WorldSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    NavGeometrySource geometrySource;  // none: scene loads leave the mesh as it is
    uint32_t walkableLayerMask = 0xFFFFFFFFu;
    NavMeshBuildSettings settings;
    // Half sizes of the box searched for the mesh around a destination or a path end.
    Vec3 snapExtents{5.0f, 10.0f, 5.0f};

    // Replaces the mesh; agents are put back on it where they stood and re-plan.
    bool Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    // Bakes again from geometrySource.
    bool Rebake();
    const NavMeshBakeResult& lastBake() const;
    bool hasNavMesh() const;
    const NavMesh& navMesh() const;
    NavMesh& navMesh();

    // Nearest mesh point within maxDistance of point; false beyond it.
    bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
    // Uniform over the walkable area, drawn from the world's Random.
    bool RandomPoint(Vec3& out);
    // True for a complete path; a partial one still fills corners (see NavMesh).
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                       NavMeshPathStatus* status = nullptr) const;
    bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const;
    int agentCount() const;

    void OnAfterUpdate() override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

private:
    friend class NavMeshAgent;
    NavCrowd& crowd();
    bool isLoading() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
