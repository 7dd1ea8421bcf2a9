#include "platform/navigation/detail/NavCrowd.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/detail/NavMeshImpl.h"

namespace sky {
namespace {
constexpr int kMinCapacity = 64;
constexpr float kMaxAgentRadius = 1.0f;  // sizes the crowd's neighbour grid; larger agents still work
constexpr int kMaxPathPolys = 256;       // the crowd's corridors hold no more
constexpr int kMaxCorners = 64;
constexpr float kArriveDistance = 0.05f;  // arrival with a stopping distance of zero
constexpr float kTurnSpeedSqr = 0.01f;    // below 0.1 m/s the heading stays
constexpr float kTeleportDistance = 1e-3f;
constexpr float kNudgeDistance = 1.0f;  // destination moves shorter than this skip the search

Vec3 PlacementExtents(const NavMeshAgent& a) {
    const float side = std::max(a.radius * 2.0f, 1.0f);
    return {side, std::max(a.height, 2.0f), side};
}

float Dist(const float* a, const float* b) { return dtVdist(a, b); }
}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, const Vec3& snapExtents) : mesh_(mesh), snapExtents_(snapExtents) {}
NavCrowd::~NavCrowd() = default;

bool NavCrowd::InitCrowd(dtCrowd& crowd, int capacity, NavMesh& mesh) {
    if (!mesh.impl().mesh || !crowd.init(capacity, kMaxAgentRadius, mesh.impl().mesh.get())) return false;
    // One avoidance setting for every agent: medium quality, cheap enough for phones.
    dtObstacleAvoidanceParams p;
    std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof(p));
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &p);
    // Enclosed floors carry no flags; the default filter already skips them, say it anyway.
    crowd.getEditableFilter(0)->setIncludeFlags(1);
    return true;
}

dtCrowdAgentParams NavCrowd::MakeParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = a.isStopped_ ? 0.0f : std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// ---------------------------------------------------------------- membership

void NavCrowd::Register(NavMeshAgent& a, bool placeNow) {
    if (a.registered_) return;
    a.registered_ = true;
    a.crowdIndex_ = -1;
    a.hasPath_ = a.arrived_ = a.hasSavedState_ = a.pathPending_ = false;
    agents_.push_back(Ref<NavMeshAgent>(&a));
    if (placeNow && !waiting_) Place(a, a.transform().position() - Vec3(0, a.baseOffset, 0), true);
}

void NavCrowd::Unregister(NavMeshAgent& a) {
    if (!a.registered_) return;
    Remove(a);
    a.registered_ = false;
    a.hasPath_ = a.arrived_ = a.pathPending_ = false;
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Ref<NavMeshAgent>& r) { return !r || r.Get() == &a; }),
                  agents_.end());
}

void NavCrowd::Remove(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.remainingValid_ = false;
}

void NavCrowd::WarnOffMesh(NavMeshAgent& a) {
    if (a.warnedOffMesh_) return;
    a.warnedOffMesh_ = true;
    Log::Warning("NavMeshAgent: агент \"" + a.gameObject().name + "\" не на навигационной сетке");
}

bool NavCrowd::Place(NavMeshAgent& a, const Vec3& position, bool warn) {
    Vec3 onMesh;
    if (!crowd_ || !mesh_.impl().Nearest(position, PlacementExtents(a), onMesh)) {
        if (warn) WarnOffMesh(a);
        return false;
    }
    const dtCrowdAgentParams params = MakeParams(a);
    int index = crowd_->addAgent(&onMesh.x, &params);
    if (index < 0) {
        Rebuild(capacity_ * 2);
        index = crowd_ ? crowd_->addAgent(&onMesh.x, &params) : -1;
        if (index < 0) return false;
    }
    a.crowdIndex_ = index;
    a.applied_[0] = -1;  // forces the parameters to be compared afresh
    ApplyParams(a);
    if (a.updatePosition) {
        Transform& t = a.transform();
        t.SetPosition(onMesh + Vec3(0, a.baseOffset, 0));
        a.writtenPosition_ = t.position();
        a.writtenVersion_ = t.version();
    }
    return true;
}

void NavCrowd::Release() {
    for (auto& r : agents_) {
        NavMeshAgent* a = r.Get();
        if (!a) continue;
        if (a->crowdIndex_ >= 0 && crowd_) {
            const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
            a->savedPosition_ = ToVec3(ag->npos);
            a->savedVelocity_ = ToVec3(ag->vel);
            a->hasSavedState_ = true;
        }
        a->crowdIndex_ = -1;
    }
    crowd_.reset();
}

void NavCrowd::Bind() {
    if (!crowd_) {
        int capacity = kMinCapacity;
        while (capacity < static_cast<int>(agents_.size()) + 1) capacity *= 2;
        Rebuild(capacity);
    }
    const size_t count = agents_.size();  // placing may grow the crowd, never the list
    for (size_t i = 0; i < count; ++i) {
        NavMeshAgent* a = agents_[i].Get();
        if (!a || a->crowdIndex_ >= 0) continue;
        const Vec3 at = a->hasSavedState_ ? a->savedPosition_ : a->transform().position() - Vec3(0, a->baseOffset, 0);
        a->hasSavedState_ = false;
        const bool pending = a->pathPending_;
        a->pathPending_ = false;
        if (!Place(*a, at, true)) continue;
        if (((a->hasPath_ && !a->arrived_) || pending) && !Plan(*a, a->destination_)) a->hasPath_ = false;
    }
}

// Moves every placed agent into a fresh crowd of the given size, keeping position, velocity
// and destination. Also the first build on a new mesh, when nobody is placed yet.
void NavCrowd::Rebuild(int capacity) {
    for (auto& r : agents_) {
        NavMeshAgent* a = r.Get();
        if (!a || a->crowdIndex_ < 0 || !crowd_) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        a->savedPosition_ = ToVec3(ag->npos);
        a->savedVelocity_ = ToVec3(ag->vel);
        a->hasSavedState_ = true;
    }
    crowd_.reset(dtAllocCrowd());
    capacity_ = capacity;
    if (!crowd_ || !InitCrowd(*crowd_, capacity, mesh_)) {
        crowd_.reset();
        for (auto& r : agents_)
            if (NavMeshAgent* a = r.Get()) a->crowdIndex_ = -1;
        return;
    }
    for (auto& r : agents_) {
        NavMeshAgent* a = r.Get();
        if (!a || a->crowdIndex_ < 0) continue;
        a->crowdIndex_ = -1;
        a->hasSavedState_ = false;
        if (!Place(*a, a->savedPosition_, true)) continue;
        dtVcopy(crowd_->getEditableAgent(a->crowdIndex_)->vel, &a->savedVelocity_.x);
        if (a->hasPath_ && !a->arrived_ && !Plan(*a, a->destination_)) a->hasPath_ = false;
    }
}

// ---------------------------------------------------------------- paths

// The whole path, found now and handed to the agent's corridor, so nothing waits for the
// crowd's asynchronous planner.
bool NavCrowd::Plan(NavMeshAgent& a, const Vec3& target) {
    if (a.crowdIndex_ < 0 || !crowd_) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const NavMeshImpl& m = mesh_.impl();
    Vec3 end;
    const dtPolyRef endRef = m.Nearest(target, snapExtents_, end);
    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!endRef || !startRef) return false;
    if (Nudge(a, *ag, end)) return true;
    std::array<dtPolyRef, kMaxPathPolys> path;
    int count = 0;
    const dtStatus status =
        m.query->findPath(startRef, endRef, ag->npos, &end.x, &m.filter, path.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    const dtPolyRef last = path[static_cast<size_t>(count - 1)];
    // A full buffer or node pool only means the search stopped early: keep aiming at the
    // real target and the crowd extends the corridor as the agent nears its end.
    const bool cutShort = (status & (DT_BUFFER_TOO_SMALL | DT_OUT_OF_NODES)) != 0;
    const bool unreachable = last != endRef && !cutShort;
    Vec3 corridorEnd = end;
    if (unreachable) {
        float closest[3];
        m.query->closestPointOnPoly(last, &end.x, closest, nullptr);
        corridorEnd = ToVec3(closest);
    }
    ag->corridor.setCorridor(&corridorEnd.x, path.data(), count);
    ag->targetRef = unreachable ? last : endRef;
    dtVcopy(ag->targetPos, &corridorEnd.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->partial = unreachable;
    a.destination_ = end;
    a.hasPath_ = true;
    a.arrived_ = false;
    a.remainingValid_ = false;
    a.pathStatus_ = unreachable ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// A destination that only slid a little (a chased target, set every frame) moves the end
// of the corridor along the surface instead of searching the whole path again.
bool NavCrowd::Nudge(NavMeshAgent& a, dtCrowdAgent& ag, const Vec3& end) {
    if (!a.hasPath_ || a.arrived_ || a.pathStatus_ != NavMeshPathStatus::PathComplete ||
        ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.corridor.getLastPoly() != ag.targetRef ||
        glm::length(end - a.destination_) > kNudgeDistance)
        return false;
    const NavMeshImpl& m = mesh_.impl();
    // When the surface walk falls short (a wall in between), the full search below resets
    // the corridor anyway.
    if (!ag.corridor.moveTargetPosition(&end.x, m.query.get(), &m.filter) ||
        dtVdist2D(ag.corridor.getTarget(), &end.x) > 0.01f)
        return false;
    ag.targetRef = ag.corridor.getLastPoly();
    dtVcopy(ag.targetPos, ag.corridor.getTarget());
    a.destination_ = end;
    a.remainingValid_ = false;
    return true;
}

bool NavCrowd::SetDestination(NavMeshAgent& a, const Vec3& target) {
    if (waiting_ && a.crowdIndex_ < 0) {  // planned as soon as the mesh is there
        a.destination_ = target;
        a.pathPending_ = true;
        a.hasPath_ = a.arrived_ = a.isStopped_ = false;  // resumes, as a planned path does
        return true;
    }
    if (!Plan(a, target)) return false;
    if (a.isStopped_) {
        a.isStopped_ = false;
        ApplyParams(a);
    }
    return true;
}

void NavCrowd::ResetPath(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->resetMoveTarget(a.crowdIndex_);
    a.hasPath_ = a.arrived_ = a.pathPending_ = false;
    a.remainingValid_ = false;
}

bool NavCrowd::Warp(NavMeshAgent& a, const Vec3& position) {
    if (waiting_) {  // stands there until the mesh puts it on its nearest point
        Remove(a);
        a.hasPath_ = a.arrived_ = a.pathPending_ = a.hasSavedState_ = false;
        Transform& t = a.transform();
        t.SetPosition(position + Vec3(0, a.baseOffset, 0));
        a.writtenPosition_ = t.position();
        a.writtenVersion_ = t.version();
        return true;
    }
    Vec3 onMesh;
    if (!crowd_ || !mesh_.impl().Nearest(position, PlacementExtents(a), onMesh)) {
        Log::Warning("NavMeshAgent: Warp для \"" + a.gameObject().name + "\" вне навигационной сетки");
        return false;
    }
    Remove(a);
    a.hasPath_ = a.arrived_ = false;
    return Place(a, onMesh, true);
}

void NavCrowd::ApplyParams(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0 || !crowd_) return;
    const dtCrowdAgentParams p = MakeParams(a);
    const float now[5] = {p.radius, p.height, p.maxAcceleration, p.maxSpeed, a.isStopped_ ? 1.0f : 0.0f};
    if (std::equal(now, now + 5, a.applied_)) return;
    std::copy(now, now + 5, a.applied_);
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

float NavCrowd::RemainingDistance(const NavMeshAgent& a) const {
    if (!a.hasPath_ || a.crowdIndex_ < 0 || !crowd_) return 0;
    if (a.remainingValid_) return a.remaining_;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    std::array<float, kMaxCorners * 3> verts;
    std::array<unsigned char, kMaxCorners> flags;
    std::array<dtPolyRef, kMaxCorners> polys;
    NavMeshImpl& m = mesh_.impl();
    const int n = ag->corridor.findCorners(verts.data(), flags.data(), polys.data(), kMaxCorners, m.query.get(),
                                           crowd_->getFilter(0));
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        d += Dist(prev, &verts[static_cast<size_t>(i) * 3]);
        prev = &verts[static_cast<size_t>(i) * 3];
    }
    // Corners beyond the buffer (or beyond a corridor cut short) count as a straight line.
    if (n == 0 || !(flags[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END)) d += Dist(prev, ag->corridor.getTarget());
    a.remaining_ = d;
    a.remainingValid_ = true;
    return d;
}

// The crowd has just found the corners it steers by: their length is the distance left,
// without another corner search.
void NavCrowd::CacheRemaining(NavMeshAgent& a, const dtCrowdAgent& ag) {
    if (!a.hasPath_) return;
    float d = 0;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += Dist(prev, &ag.cornerVerts[i * 3]);
        prev = &ag.cornerVerts[i * 3];
    }
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Dist(prev, ag.corridor.getTarget());
    a.remaining_ = d;
    a.remainingValid_ = true;
}

Vec3 NavCrowd::Velocity(const NavMeshAgent& a) const {
    return a.crowdIndex_ >= 0 && crowd_ ? ToVec3(crowd_->getAgent(a.crowdIndex_)->vel) : Vec3(0);
}

void NavCrowd::SetVelocity(NavMeshAgent& a, const Vec3& v) {
    if (a.crowdIndex_ < 0 || !crowd_) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    dtVcopy(ag->vel, &v.x);
    dtVcopy(ag->nvel, &v.x);
    dtVcopy(ag->dvel, &v.x);
}

Vec3 NavCrowd::DesiredVelocity(const NavMeshAgent& a) const {
    return a.crowdIndex_ >= 0 && crowd_ ? ToVec3(crowd_->getAgent(a.crowdIndex_)->dvel) : Vec3(0);
}

bool NavCrowd::IsOnMesh(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !crowd_) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

// ---------------------------------------------------------------- the frame

void NavCrowd::CheckArrival(NavMeshAgent& a, int index) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    if (!a.hasPath_ || a.arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    if (ag->corridor.getLastPoly() != ag->targetRef) return;  // still being extended
    float d = 0;
    if (ag->ncorners > 0) {
        if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return;  // more corners ahead
        const float* prev = ag->npos;
        for (int i = 0; i < ag->ncorners; ++i) {
            d += Dist(prev, &ag->cornerVerts[i * 3]);
            prev = &ag->cornerVerts[i * 3];
        }
    }
    if (d > std::max(a.stoppingDistance, kArriveDistance)) return;
    // Arrived: brake, but keep the corridor so remainingDistance stays readable.
    a.arrived_ = true;
    crowd_->resetMoveTarget(index);
}

void NavCrowd::Sync(NavMeshAgent& a, const dtCrowdAgent& ag, float dt) {
    Transform& t = a.transform();
    const Vec3 vel = ToVec3(ag.vel);
    const bool turn = a.updateRotation && vel.x * vel.x + vel.z * vel.z > kTurnSpeedSqr;
    Quat rotation;
    if (turn) {
        const Quat heading = math::LookRotation(Vec3(vel.x, 0, vel.z));
        rotation = math::RotateTowards(t.rotation(), heading, std::max(0.0f, a.angularSpeed) * dt);
    }
    if (a.updatePosition) {
        const Vec3 p = ToVec3(ag.npos) + Vec3(0, a.baseOffset, 0);
        if (turn) t.SetPositionAndRotation(p, rotation);
        else if (p != a.writtenPosition_) t.SetPosition(p);
        a.writtenPosition_ = t.position();
        a.writtenVersion_ = t.version();
    } else if (turn) {
        t.SetRotation(rotation);
    }
}

void NavCrowd::Update(float dt) {
    if (!crowd_) return;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i].Get();
        if (!a) continue;
        if (a->updatePosition && a->transform().version() != a->writtenVersion_) {
            // Moved by someone else: a teleport, unless only the rotation changed.
            const Vec3 p = a->transform().position();
            if (glm::length(p - a->writtenPosition_) > kTeleportDistance || a->crowdIndex_ < 0) {
                const bool keepPath = a->hasPath_ && !a->arrived_;
                Remove(*a);
                if (Place(*a, p - Vec3(0, a->baseOffset, 0), true)) {
                    if (keepPath && !Plan(*a, a->destination_)) a->hasPath_ = false;
                } else {
                    a->writtenPosition_ = p;  // try again only when it moves once more
                }
            }
            a->writtenVersion_ = a->transform().version();
        }
        if (a->crowdIndex_ >= 0) ApplyParams(*a);
    }
    if (dt <= 0) return;
    // Agents at rest sit this update out: it would leave them exactly as they are.
    rest_.Park(*crowd_);
    crowd_->update(dt, nullptr);
    rest_.Unpark(*crowd_);
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i].Get();
        if (!a || a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        CheckArrival(*a, a->crowdIndex_);
        CacheRemaining(*a, *ag);
        Sync(*a, *ag, dt);
    }
}

}  // namespace sky
