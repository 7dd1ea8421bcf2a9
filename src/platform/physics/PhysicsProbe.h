#pragma once
// Benchmark and test support only: the raw Bullet calls our controller is measured
// against, and counts of what the controllers did.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace sky {

class PhysicsSystem;

// One btCollisionWorld::convexSweepTest of an upright capsule on the system's own
// Bullet world, with Bullet's stock closest-hit callback and no filtering of ours.
class RawCapsuleSweep {
public:
    RawCapsuleSweep(PhysicsSystem& system, float radius, float height);
    ~RawCapsuleSweep();
    RawCapsuleSweep(const RawCapsuleSweep&) = delete;
    RawCapsuleSweep& operator=(const RawCapsuleSweep&) = delete;

    // True on a hit; fraction of the way from `from` to `to` where it happened.
    bool Sweep(const Vec3& from, const Vec3& to, float& fraction);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Swept tests the system's character controllers have issued so far.
uint64_t ControllerSweepCount(const PhysicsSystem& system);
// CharacterController::Move calls that reached the physics world so far.
uint64_t ControllerMoveCount(const PhysicsSystem& system);

}  // namespace sky
