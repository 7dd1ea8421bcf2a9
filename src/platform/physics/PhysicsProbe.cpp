/*
 * Runs a bare Bullet capsule sweep against a PhysicsSystem's own world and reads back the tallies
 * its PhysicsWorld keeps. The capsule shape is built once and reused for each sweep; the system is
 * held by reference, so it must outlive the probe.
 */
#include "platform/physics/PhysicsProbe.h"

#include <algorithm>

#include "platform/physics/detail/PhysicsWorld.h"

namespace sky {

struct RawCapsuleSweep::Impl {
    Impl(PhysicsSystem& s, float radius, float height)
        : system(s), shape(radius, std::max(0.0f, height - 2 * radius)) {}
    PhysicsSystem& system;
    btCapsuleShape shape;
};

RawCapsuleSweep::RawCapsuleSweep(PhysicsSystem& system, float radius, float height)
    : impl_(std::make_unique<Impl>(system, radius, height)) {}

RawCapsuleSweep::~RawCapsuleSweep() = default;

bool RawCapsuleSweep::Sweep(const Vec3& from, const Vec3& to, float& fraction) {
    const btVector3 a = detail::ToBt(from), b = detail::ToBt(to);
    btCollisionWorld::ClosestConvexResultCallback cb(a, b);
    impl_->system.impl().bulletWorld().convexSweepTest(&impl_->shape, btTransform(btQuaternion::getIdentity(), a),
                                                       btTransform(btQuaternion::getIdentity(), b), cb, 0);
    // Stays at its starting value of 1 on a miss.
    fraction = cb.m_closestHitFraction;
    return cb.hasHit();
}

uint64_t ControllerSweepCount(const PhysicsSystem& system) { return system.impl().controllerSweeps(); }
uint64_t ControllerMoveCount(const PhysicsSystem& system) { return system.impl().controllerMoves(); }

}  // namespace sky
