/*
 * Gives game code access to a body that may or may not be simulated at the moment. Enabling
 * registers the component with the world's PhysicsWorld and disabling unregisters it; in between,
 * calls look up the live Bullet body and act on it directly. Without a live body, velocities fall
 * back to the stored fields, while forces and torques are dropped. Setters and force calls reject
 * non-finite input before it can spread through the solver, and wake the body after a change.
 */
#include "platform/physics/Rigidbody.h"

#include <atomic>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky {
namespace {

// Starts at 1, so no body gets id 0; atomic, so bodies constructed on different threads still get
// distinct ids.
std::atomic<uint64_t> g_nextBodyId{1};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

detail::PhysicsWorld* PhysicsOf(const Component& c) {
    auto* ps = c.world().GetSystem<PhysicsSystem>();
    return ps ? &ps->impl() : nullptr;
}

// The simulated body behind rb, or null while it is not simulated.
btRigidBody* BodyOf(const Rigidbody& rb) {
    auto* pw = PhysicsOf(rb);
    return pw ? pw->BodyOf(rb) : nullptr;
}

}  // namespace

Rigidbody::Rigidbody() : id_(g_nextBodyId.fetch_add(1)) {}

void Rigidbody::OnEnable() {
    if (auto* pw = PhysicsOf(*this)) pw->Register(*this);
    else Log::Warning("Rigidbody: в мире нет физики, тело не моделируется");
}

void Rigidbody::OnDisable() {
    if (auto* pw = PhysicsOf(*this)) pw->Unregister(*this);
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = BodyOf(*this);
    // While simulated, Bullet holds the true velocity; velocity_ is only what was last stored and
    // may be out of date.
    return b ? detail::ToVec(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Finite(v)) {
        Log::Error("Rigidbody: недопустимая скорость, значение пропущено");
        return;
    }
    // Stored even when a live body exists. PhysicsWorld::RebuildBody reads it when it creates the
    // Bullet body, so a velocity set beforehand is not lost.
    velocity_ = v;
    if (btRigidBody* b = BodyOf(*this)) {
        b->setLinearVelocity(detail::ToBt(v));
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect until something else woke it.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = BodyOf(*this);
    return b ? detail::ToVec(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Finite(w)) {
        Log::Error("Rigidbody: недопустимая угловая скорость, значение пропущено");
        return;
    }
    angularVelocity_ = w;
    if (btRigidBody* b = BodyOf(*this)) {
        b->setAngularVelocity(detail::ToBt(w));
        b->activate(true);
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Rigidbody: недопустимая сила, значение пропущено");
        return;
    }
    btRigidBody* b = BodyOf(*this);
    // isKinematic is the requested setting and the Bullet flag the applied one. They can differ
    // until the body is rebuilt, so either is enough to refuse the force.
    if (!b || isKinematic || b->isStaticOrKinematicObject()) return;
    // The mass Bullet is using now, not the mass field, which may hold an edit not yet applied.
    // With mass 2, an Acceleration of 3 becomes force 6, and Bullet's division by mass turns it
    // back into 3.
    const btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(f * m); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Error("Rigidbody: недопустимая сила или точка, значение пропущено");
        return;
    }
    btRigidBody* b = BodyOf(*this);
    if (!b || isKinematic || b->isStaticOrKinematicObject()) return;
    const btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    // Bullet wants the lever arm from the centre of mass in world axes, not the world point
    // itself. A point at the centre gives a zero arm and so no spin.
    const btVector3 rel = detail::ToBt(worldPoint) - b->getCenterOfMassPosition();
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("Rigidbody: недопустимый момент силы, значение пропущено");
        return;
    }
    btRigidBody* b = BodyOf(*this);
    if (!b || isKinematic || b->isStaticOrKinematicObject()) return;
    const btVector3 t = detail::ToBt(torque);
    // Mass-independent modes scale by the world inertia tensor.
    auto inertia = [&] { return b->getInvInertiaTensorWorld().inverse() * t; };
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(inertia()); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(inertia()); break;
    }
    b->activate(true);
}

// Goes through the transform, not the Bullet body, so the move reaches the simulation when
// transforms are next synced.
void Rigidbody::MovePosition(const Vec3& position) { transform().SetPosition(position); }
void Rigidbody::MoveRotation(const Quat& rotation) { transform().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(*this);
    // False for a body that is not simulated, and for a kinematic one, which RebuildBody sets to
    // DISABLE_DEACTIVATION.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(*this)) b->activate(true);
}

}  // namespace sky
