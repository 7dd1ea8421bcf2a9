#pragma once
// Internal to the navigation module: the Detour crowd behind every NavMeshAgent of a world.
#include <recastnavigation/DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/navigation/detail/CrowdRest.h"

namespace sky {

class NavMesh;
class NavMeshAgent;

struct DetourCrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Membership, synchronous paths and the per-frame sync of agent transforms. Agents are
// kept in registration order, which is also the crowd's order: same scene, same steps.
class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, const Vec3& snapExtents);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    void Register(NavMeshAgent& agent, bool placeNow);
    void Unregister(NavMeshAgent& agent);
    // Drops the crowd before the mesh changes, remembering where every agent stood.
    void Release();
    // Builds the crowd on the current mesh and places every registered agent not yet on it.
    void Bind();
    // While the mesh is being baked agents register, take destinations and warps quietly,
    // and Bind carries them out.
    void SetWaiting(bool waiting) { waiting_ = waiting; }
    bool waiting() const { return waiting_; }

    bool SetDestination(NavMeshAgent& agent, const Vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vec3& position);
    void ApplyParams(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vec3 Velocity(const NavMeshAgent& agent) const;
    void SetVelocity(NavMeshAgent& agent, const Vec3& velocity);
    Vec3 DesiredVelocity(const NavMeshAgent& agent) const;
    bool IsOnMesh(const NavMeshAgent& agent) const;

    void Update(float dt);
    int agentCount() const { return static_cast<int>(agents_.size()); }
    dtCrowd* crowd() { return crowd_.get(); }
    CrowdRest& rest() { return rest_; }

    // Shared with the benchmarks so a bare crowd runs with the very same settings.
    static bool InitCrowd(dtCrowd& crowd, int capacity, NavMesh& mesh);
    static dtCrowdAgentParams MakeParams(const NavMeshAgent& agent);

private:
    bool Place(NavMeshAgent& agent, const Vec3& position, bool warn);
    bool Plan(NavMeshAgent& agent, const Vec3& target);
    bool Nudge(NavMeshAgent& agent, dtCrowdAgent& ag, const Vec3& end);
    void Remove(NavMeshAgent& agent);
    void Rebuild(int capacity);
    void WarnOffMesh(NavMeshAgent& agent);
    void CheckArrival(NavMeshAgent& agent, int index);
    void CacheRemaining(NavMeshAgent& agent, const dtCrowdAgent& ag);
    void Sync(NavMeshAgent& agent, const dtCrowdAgent& ag, float dt);

    NavMesh& mesh_;
    const Vec3& snapExtents_;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> crowd_;
    int capacity_ = 0;
    bool waiting_ = false;
    std::vector<Ref<NavMeshAgent>> agents_;
    CrowdRest rest_;
};

}  // namespace sky
