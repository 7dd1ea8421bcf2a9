#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshTypes.h"

namespace sky {

class NavigationSystem;

// Walks its object over the navigation mesh as a member of the world's crowd. The crowd
// moves every agent after Update with the scaled frame time; the transform follows the
// agent's point on the mesh raised by baseOffset. Moving the transform by hand teleports
// the agent. An agent enabled away from the mesh warns once and stays put.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s²
    float angularSpeed = 120.0f;  // deg/s, turning towards the velocity
    float stoppingDistance = 0.0f;  // m: arrives (and brakes) this close to the destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;     // transform height above the mesh
    bool updatePosition = true;  // false: the agent simulates, the transform stays where it is
    bool updateRotation = true;

    // Plans the whole path at once, so hasPath and remainingDistance hold in the same
    // frame. Only while the mesh is still being baked is the path pending: the agent stands
    // and plans when the mesh arrives. A cut-off destination gives a partial path to the
    // nearest reachable point. Success also resumes a stopped agent.
    bool SetDestination(const Vec3& target);
    // Stops following the path; hasPath turns false.
    void ResetPath();
    // Moves the agent to the mesh point nearest to position, dropping its path.
    bool Warp(const Vec3& position);

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);  // brakes at acceleration and keeps the path

    // Path length left to the destination; 0 without a path. The path stays after
    // arrival, so `remainingDistance() <= stoppingDistance` tells an arrived agent.
    // Kept by the crowd update from the corners it steers by, so reading it every frame
    // costs nothing; past the crowd's few corners the rest counts as a straight line. A
    // new path is measured in full on the first read.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    // Its world's mesh is still being baked: it stands, and is put on the mesh when it comes.
    bool isWaitingForNavMesh() const;
    NavMeshPathStatus pathStatus() const { return hasPath_ ? pathStatus_ : NavMeshPathStatus::PathInvalid; }
    const Vec3& destination() const { return destination_; }  // on the mesh
    Vec3 velocity() const;
    // Overrides the velocity at once (zero halts the agent where it stands, no braking).
    void SetVelocity(const Vec3& velocity);
    Vec3 desiredVelocity() const;
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    friend class NavCrowd;
    NavigationSystem* System() const;

    int crowdIndex_ = -1;
    bool registered_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool isStopped_ = false;
    bool warnedOffMesh_ = false;
    bool pathPending_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    Vec3 destination_{0};
    // Where it stood when the crowd was last dropped, and how fast it went.
    bool hasSavedState_ = false;
    Vec3 savedPosition_{0};
    Vec3 savedVelocity_{0};
    // What the crowd was last told and where the transform was last put.
    float applied_[5] = {-1, -1, -1, -1, -1};
    // remainingDistance as of the last crowd update, or stale after a path change.
    mutable float remaining_ = 0;
    mutable bool remainingValid_ = false;
    Vec3 writtenPosition_{0};
    uint64_t writtenVersion_ = 0;
};

}  // namespace sky
