// Rigid bodies: building them from their colliders, stepping, writing poses back.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {

// ---------------------------------------------------------------- bodies

void PhysicsWorld::MarkDirty(int b) {
    // The flag says a rebuild is due and the list says where to look. A body marked twice is
    // listed twice; RebuildDirtyBodies removes the repeats.
    bodies_[b].dirty = true;
    dirtyBodies_.push_back(b);
}

void PhysicsWorld::RebuildDirtyBodies() {
    if (dirtyBodies_.empty()) return;
    std::vector<int> dirty;
    // Taking the list away first lets a MarkDirty during the loop queue for the next pass without
    // disturbing the iteration.
    dirty.swap(dirtyBodies_);
    // Sorting brings repeats together for unique and fixes the rebuild order by slot: {5, 2, 5}
    // becomes {2, 5}.
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (int b : dirty)
        if (bodies_[b].live && bodies_[b].dirty) RebuildBody(b);
}

void PhysicsWorld::RebuildBody(int b) {
    BodySlot& B = bodies_[b];
    Rigidbody* rb = B.rb.Get();
    if (!rb) return;
    // Bullet files a body as static or moving when it is added, so it is taken out before mass,
    // shape or flags change and added again at the end.
    if (B.inWorld) {
        world_->removeRigidBody(B.body.get());
        B.inWorld = false;
    }
    B.dirty = false;
    PlacementChanged();
    // Records the settings this build uses. B.mass keeps the raw value, even where a substitute is
    // simulated below.
    B.mass = rb->mass;
    B.drag = rb->drag;
    B.angularDrag = rb->angularDrag;
    B.kinematic = rb->isKinematic;
    B.gravity = rb->useGravity;
    B.detect = rb->detectCollisions;
    B.constraints = rb->constraints;
    B.layer = SafeLayer(rb->gameObject().layer);

    // Ordering by collider id makes the compound independent of the order in which colliders were
    // attached. childIndex must be assigned after this, as it is the position in the sorted list.
    std::sort(B.children.begin(), B.children.end(),
              [this](int x, int y) { return colliders_[x].id < colliders_[y].id; });
    // The existing Bullet body still points at the old compound, so it is kept alive until the new
    // shape is in place and released near the end.
    std::unique_ptr<btCompoundShape> old = std::move(B.compound);
    btCollisionShape* shape;
    if (!B.children.empty()) {
        B.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(B.children.size()));
        for (size_t k = 0; k < B.children.size(); ++k) {
            ColliderSlot& s = colliders_[B.children[k]];
            s.childIndex = static_cast<int>(k);
            s.relPose = RelativePose(B.children[k]);
            B.compound->addChildShape(s.relPose, s.shape.get());
        }
        shape = B.compound.get();
    } else {
        // Bullet needs a shape to give a body without colliders some inertia. The small sphere
        // serves for that, and CF_NO_CONTACT_RESPONSE below stops it from pushing anything.
        if (!B.placeholder) B.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = B.placeholder.get();
    }

    const Transform& t = rb->transform();
    btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    float mass = rb->mass;
    // Written as !(mass > 0) so that NaN is caught too. Bullet reads mass 0 as static, which would
    // freeze a dynamic body; a kinematic one is given 0 on purpose.
    if (!B.kinematic && !(mass > 0)) {
        Log::Warning("Rigidbody: масса должна быть положительной (" + std::to_string(mass) + "), используется 1e-7");
        mass = 1e-7f;
    }
    if (!B.body) {
        B.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(B.kinematic ? 0 : mass, B.motion.get(), shape);
        B.body = std::make_unique<btRigidBody>(info);
        // Only a newly created body takes the stored velocities. A rebuilt one keeps its motion,
        // so changing a setting does not stop it.
        B.body->setLinearVelocity(ToBt(rb->velocity_));
        B.body->setAngularVelocity(ToBt(rb->angularVelocity_));
        B.body->setUserIndex(-1);
        // Leads from the Bullet object back to its slot in bodies_.
        B.body->setUserIndex2(b);
        B.written = pose;
    } else {
        B.body->setCollisionShape(shape);
        if (t.version() != B.version) ApplyPose(b);  // moved while its settings changed
    }
    btRigidBody& body = *B.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (B.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (B.kinematic) {
        // setMassProps with mass 0 raises the static flag, so the collision flags are written
        // after it to leave the body kinematic only.
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setActivationState(DISABLE_DEACTIVATION);
        B.motion->setWorldTransform(body.getWorldTransform());  // where the step reads its target
    } else {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
        // Forced, because plain setActivationState does not leave DISABLE_DEACTIVATION, and a body
        // that used to be kinematic would never sleep again.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    auto axis = [&](RigidbodyConstraints c) { return HasConstraint(B.constraints, c) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                   axis(RigidbodyConstraints::FreezePositionY),
                                   axis(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                    axis(RigidbodyConstraints::FreezeRotationY),
                                    axis(RigidbodyConstraints::FreezeRotationZ)));
    body.setDamping(0, 0);  // drag is applied by Step in its own form
    body.setFriction(kFriction);
    if (B.gravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&body);
    // With world gravity disabled, addRigidBody leaves the body's own gravity as it was. Zeroing
    // it removes what an earlier build with gravity on had set.
    if (!B.gravity) body.setGravity(btVector3(0, 0, 0));
    B.inWorld = true;
    B.version = t.version();
    old.reset();
    for (int idx : B.satellites) UpdatePose(idx);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
    // Transform and setting changes must reach Bullet before it moves anything.
    SyncAll();
    for (auto& B : bodies_) {
        if (!B.live || !B.inWorld || B.kinematic) continue;
        btRigidBody& body = *B.body;
        // Taken before drag and before the activity check, so a sleeping body has a current value
        // too.
        B.preVelocity = body.getLinearVelocity();
        if (!body.isActive()) continue;
        // Dividing slows the body without ever reversing it, however large the drag: speed 10 with
        // drag 1 and dt 0.02 becomes about 9.8, and drag 100 gives about 3.3.
        if (B.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + B.drag * dt));
        if (B.angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1 + B.angularDrag * dt));
    }
    // Zero substeps makes Bullet advance once by exactly dt, with no leftover time or
    // interpolation. A dt of 0 skips the simulation, but poses and messages are still handled.
    if (dt > 0) world_->stepSimulation(dt, 0, dt);
    WriteBack();
    SendMessages();
}

void PhysicsWorld::WriteBack() {
    for (auto& B : bodies_) {
        if (!B.live || !B.inWorld || B.kinematic) continue;
        const btTransform& t = B.body->getWorldTransform();
        // A body that did not move leaves its transform untouched, and so its version as well.
        if (t == B.written) continue;
        Rigidbody* rb = B.rb.Get();
        if (!rb) continue;
        rb->transform().SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
        B.written = t;
        // Read after the write, so that the body's own movement is not taken for an outside edit,
        // which RebuildBody would answer with ApplyPose.
        B.version = rb->transform().version();
        // Its colliders moved with it; that is not a teleport.
        for (int idx : B.children)
            if (Collider* c = colliders_[idx].collider.Get()) colliders_[idx].version = c->transform().version();
        // Children move inside the compound and need only the new version; satellites also need
        // their own pose refreshed.
        for (int idx : B.satellites) {
            if (Collider* c = colliders_[idx].collider.Get()) colliders_[idx].version = c->transform().version();
            UpdatePose(idx);
        }
    }
}

}  // namespace sky::detail
