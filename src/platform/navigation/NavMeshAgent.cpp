/*
 * Passes an agent's requests on to the crowd of its world's NavigationSystem, which plans and
 * steers; the agent keeps the settings and the state shared with it. OnEnable registers the agent
 * and OnDisable takes it out. Calls in between check registered_ first, so an agent outside the
 * crowd answers false or zero.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/detail/NavCrowd.h"

namespace sky {

// Looked up on every call rather than stored, so no pointer can go stale; callers handle null.
NavigationSystem* NavMeshAgent::System() const { return world().GetSystem<NavigationSystem>(); }

void NavMeshAgent::OnEnable() {
    warnedOffMesh_ = false;
    NavigationSystem* nav = System();
    if (!nav) {
        Log::Warning("NavMeshAgent: NavigationSystem не установлена (\"" + gameObject().name + "\")");
        return;
    }
    // During a scene load the flag is false, since OnSceneLoaded has yet to bind the crowd or
    // start a bake.
    nav->crowd().Register(*this, !nav->isLoading());
}

void NavMeshAgent::OnDisable() {
    if (!registered_) return;
    if (NavigationSystem* nav = System()) nav->crowd().Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!registered_) return false;
    NavigationSystem* nav = System();
    return nav && nav->crowd().SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    // The crowd does not know this agent, so the flag is cleared here.
    if (!registered_) {
        hasPath_ = false;
        return;
    }
    if (NavigationSystem* nav = System()) nav->crowd().ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!registered_) return false;
    NavigationSystem* nav = System();
    return nav && nav->crowd().Warp(*this, position);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Stored before the check, so a stop ordered while unregistered is not lost.
    isStopped_ = stopped;
    if (!registered_) return;
    if (NavigationSystem* nav = System()) nav->crowd().ApplyParams(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!registered_ || !hasPath_) return 0;
    NavigationSystem* nav = System();
    return nav ? nav->crowd().RemainingDistance(*this) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const {
    NavigationSystem* nav = registered_ ? System() : nullptr;
    return nav ? nav->crowd().Velocity(*this) : Vec3(0);
}

void NavMeshAgent::SetVelocity(const Vec3& v) {
    if (!registered_) return;
    if (NavigationSystem* nav = System()) nav->crowd().SetVelocity(*this, v);
}

Vec3 NavMeshAgent::desiredVelocity() const {
    NavigationSystem* nav = registered_ ? System() : nullptr;
    return nav ? nav->crowd().DesiredVelocity(*this) : Vec3(0);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationSystem* nav = registered_ ? System() : nullptr;
    return nav && nav->crowd().IsOnMesh(*this);
}

bool NavMeshAgent::isWaitingForNavMesh() const {
    NavigationSystem* nav = registered_ ? System() : nullptr;
    // Both are needed: the crowd awaits a mesh and this agent has no crowd index yet.
    return nav && nav->crowd().waiting() && crowdIndex_ < 0;
}

void NavMeshAgent::Inspect(PropertyVisitor& v) {
    v("speed", speed);
    v("isOnNavMesh", isOnNavMesh());
    v("hasPath", hasPath());
    v("isStopped", isStopped_);
    v("remainingDistance", remainingDistance());
    v("destination", destination_);
}

}  // namespace sky
