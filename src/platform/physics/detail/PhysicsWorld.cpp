#include "platform/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky::detail {
namespace {

constexpr float kFriction = 0.6f;

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

int SafeLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

Mat4 LocalTrs(const Transform& t) {
    Mat4 m = glm::mat4_cast(t.localRotation());
    m[0] *= t.localScale().x;
    m[1] *= t.localScale().y;
    m[2] *= t.localScale().z;
    m[3] = Vec4(t.localPosition(), 1);
    return m;
}

struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.SolidPairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld& world;
};

}  // namespace

bool SameDesc(const ColliderShapeDesc& a, const ColliderShapeDesc& b) {
    return a.type == b.type && SameBits(a.center, b.center) && SameBits(a.size, b.size) &&
           SameBits(a.radius, b.radius) && SameBits(a.height, b.height) && a.direction == b.direction &&
           SameBits(a.skinWidth, b.skinWidth) && a.convex == b.convex && a.meshRevision == b.meshRevision;
}

PhysicsWorld::PhysicsWorld(PhysicsSystem& owner) : owner_(owner) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders keep their boxes until we move them; only active bodies need refreshing.
    world_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    layerCollide_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_)
        if (b.body && b.inWorld) world_->removeRigidBody(b.body.get());
    for (auto& c : colliders_)
        if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
    for (auto& c : colliders_)
        if (Collider* col = c.collider.Get()) col->slot_ = -1;
    for (auto& b : bodies_)
        if (Rigidbody* rb = b.rb.Get()) rb->slot_ = -1;
}

// ---------------------------------------------------------------- registration

int PhysicsWorld::AllocCollider() {
    if (!freeColliders_.empty()) {
        int i = freeColliders_.back();
        freeColliders_.pop_back();
        return i;
    }
    colliders_.emplace_back();
    return static_cast<int>(colliders_.size()) - 1;
}

void PhysicsWorld::ReleaseCollider(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (s.shape || s.mesh) graveyard_.push_back({std::move(s.mesh), std::move(s.shape)});
    s = ColliderSlot{};
    freeColliders_.push_back(idx);
}

void PhysicsWorld::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    int idx = AllocCollider();
    ColliderSlot& s = colliders_[idx];
    s.collider = Ref<Collider>(&c);
    s.id = c.id_;
    s.live = true;
    s.type = c.type();
    c.slot_ = idx;
    pendingColliders_.push_back(idx);
    // Colliders below a controller move with it.
    if (c.type() == ColliderType::Controller) Relink(c.gameObject());
}

void PhysicsWorld::Unregister(Collider& c) {
    int idx = c.slot_;
    if (idx < 0) return;
    ExitPairsOf(idx);
    c.slot_ = -1;
    if (colliders_[idx].type == ColliderType::Controller) {
        for (size_t i = 0; i < colliders_.size(); ++i) {
            ColliderSlot& o = colliders_[i];
            if (o.live && o.ownerKind == OwnerKind::Controller && o.owner == idx) {
                o.ownerKind = OwnerKind::None;
                o.owner = -1;
                pendingColliders_.push_back(static_cast<int>(i));
            }
        }
    }
    Detach(idx);
    ReleaseCollider(idx);
    // A compound must never outlive the shapes it points at.
    RebuildDirtyBodies();
    graveyard_.clear();
    FlushLateExits();
}

void PhysicsWorld::Forget(Collider& c) {
    auto it = ignoreCounts_.find(c.id_);
    if (it == ignoreCounts_.end()) return;
    for (auto p = ignored_.begin(); p != ignored_.end();) {
        if (p->first == c.id_ || p->second == c.id_) {
            uint64_t other = p->first == c.id_ ? p->second : p->first;
            if (auto o = ignoreCounts_.find(other); o != ignoreCounts_.end() && --o->second <= 0) ignoreCounts_.erase(o);
            p = ignored_.erase(p);
        } else {
            ++p;
        }
    }
    ignoreCounts_.erase(c.id_);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.slot_ >= 0) return;
    int b;
    if (!freeBodies_.empty()) {
        b = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        bodies_.emplace_back();
        b = static_cast<int>(bodies_.size()) - 1;
    }
    BodySlot& B = bodies_[b];
    B.rb = Ref<Rigidbody>(&rb);
    B.id = rb.id_;
    B.live = true;
    B.dirty = true;
    rb.slot_ = b;
    pendingBodies_.push_back(b);
    Relink(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    int b = rb.slot_;
    if (b < 0) return;
    rb.slot_ = -1;
    BodySlot& B = bodies_[b];
    if (B.body) {
        rb.velocity_ = ToVec(B.body->getLinearVelocity());
        rb.angularVelocity_ = ToVec(B.body->getAngularVelocity());
        if (B.inWorld) world_->removeRigidBody(B.body.get());
    }
    // Its colliders become static (or join another body) at the next flush.
    std::vector<int> members = B.children;
    members.insert(members.end(), B.satellites.begin(), B.satellites.end());
    for (int idx : members) {
        Detach(idx);
        ColliderSlot& s = colliders_[idx];
        s.ownerKind = OwnerKind::None;
        s.owner = -1;
        s.ownerKey = 0;
        pendingColliders_.push_back(idx);
    }
    B = BodySlot{};
    freeBodies_.push_back(b);
}

void PhysicsWorld::Relink(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->slot_ >= 0) pendingColliders_.push_back(c->slot_);
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) {
    FlushPending();
    if (rb.slot_ < 0) return nullptr;
    return bodies_[rb.slot_].body.get();
}

// ---------------------------------------------------------------- synchronisation

void PhysicsWorld::FlushPending() {
    if (pendingBodies_.empty() && pendingColliders_.empty() && dirtyBodies_.empty() && !refilterLayers_) return;
    std::vector<int> bodies;
    bodies.swap(pendingBodies_);
    for (int b : bodies)
        if (bodies_[b].live) MarkDirty(b);
    // Syncing may queue more (a controller relinking its children): loop until settled.
    while (!pendingColliders_.empty()) {
        std::vector<int> cols;
        cols.swap(pendingColliders_);
        for (int idx : cols)
            if (colliders_[idx].live) SyncCollider(idx, true);
    }
    if (refilterLayers_) RefilterLayers();
    RebuildDirtyBodies();
    graveyard_.clear();
}

void PhysicsWorld::SyncAll() {
    FlushPending();
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].live) SyncCollider(static_cast<int>(i), false);
    for (size_t b = 0; b < bodies_.size(); ++b)
        if (bodies_[b].live) SyncBody(static_cast<int>(b));
    RebuildDirtyBodies();
    graveyard_.clear();
}

std::pair<OwnerKind, int> PhysicsWorld::ResolveOwner(Collider& c) const {
    if (c.type() == ColliderType::Controller) return {OwnerKind::None, -1};
    for (GameObject* g = &c.gameObject(); g; g = g->parent()) {
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) {
            if (rb->isActiveAndEnabled() && rb->slot_ >= 0) return {OwnerKind::Body, rb->slot_};
            return {OwnerKind::None, -1};
        }
        if (auto* cc = g->GetComponent<CharacterController>(); cc && cc != &c && cc->slot_ >= 0)
            return {OwnerKind::Controller, cc->slot_};
    }
    return {OwnerKind::None, -1};
}

void PhysicsWorld::SyncCollider(int idx, bool force) {
    ColliderSlot& s = colliders_[idx];
    Collider* c = s.collider.Get();
    if (!c) return;
    const Transform& t = c->transform();
    const uint64_t version = t.version();
    const bool moved = force || !s.placed || version != s.version;
    const ColliderShapeDesc d = c->ShapeDesc();
    const bool trigger = c->type() != ColliderType::Controller && c->isTrigger;
    const int rawLayer = c->gameObject().layer;
    const int layer = SafeLayer(rawLayer);

    bool shapeChanged = !SameDesc(d, s.desc) || (!s.shape && !s.shapeFailed);
    bool structural = shapeChanged || trigger != s.trigger || layer != s.layer || !s.placed;
    OwnerKind kind = s.ownerKind;
    int owner = s.owner;
    Vec3 scale = s.scale;
    if (moved) {
        scale = t.lossyScale();
        if (!SameBits(scale, s.scale)) shapeChanged = structural = true;
        auto [k, o] = ResolveOwner(*c);
        if (k != kind || o != owner) {
            // A mesh joining or leaving a body swaps triangles for its hull.
            if (s.type == ColliderType::Mesh && (k == OwnerKind::Body) != (kind == OwnerKind::Body))
                shapeChanged = true;
            kind = k;
            owner = o;
            structural = true;
        }
    }
    if (!structural) {
        if (moved) {
            s.version = version;
            if (s.type == ColliderType::Controller) s.needsRecover = true;  // teleported
            UpdatePose(idx);
        }
        return;
    }
    if (layer != rawLayer)
        Log::Warning(std::string(c->TypeName()) + ": недопустимый слой " + std::to_string(rawLayer) +
                     ", используется слой 0");
    Detach(idx);
    s.desc = d;
    s.trigger = trigger;
    s.layer = layer;
    s.scale = scale;
    s.ownerKind = kind;
    s.owner = owner;
    s.ownerKey = kind == OwnerKind::Body         ? kBodyKey | bodies_[owner].id
                 : kind == OwnerKind::Controller ? kControllerKey | colliders_[owner].id
                 : s.type == ColliderType::Controller ? kControllerKey | s.id
                                                      : 0;
    s.version = version;
    if (shapeChanged) BuildShape(idx, *c);
    if (s.type == ColliderType::Controller) s.needsRecover = true;
    Attach(idx);
}

void PhysicsWorld::SyncBody(int b) {
    BodySlot& B = bodies_[b];
    Rigidbody* rb = B.rb.Get();
    if (!rb) return;
    B.drag = rb->drag;
    B.angularDrag = rb->angularDrag;
    if (!SameBits(rb->mass, B.mass) || rb->isKinematic != B.kinematic || rb->useGravity != B.gravity ||
        rb->detectCollisions != B.detect || rb->constraints != B.constraints ||
        SafeLayer(rb->gameObject().layer) != B.layer) {
        MarkDirty(b);
        return;
    }
    const uint64_t version = rb->transform().version();
    if (version == B.version || !B.body || B.dirty) return;
    btTransform pose(ToBt(rb->transform().rotation()), ToBt(rb->transform().position()));
    if (B.kinematic) {
        // The step turns the move into the body's velocity, so it pushes what it meets.
        B.motion->setWorldTransform(pose);
        B.body->setWorldTransform(pose);
    } else {
        B.body->setWorldTransform(pose);
        B.body->setInterpolationWorldTransform(pose);
        B.motion->setWorldTransform(pose);
        B.body->activate(true);
    }
    world_->updateSingleAabb(B.body.get());
    B.written = pose;
    B.version = version;
}

// ---------------------------------------------------------------- placement

void PhysicsWorld::Detach(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (s.object) {
        if (s.object->getBroadphaseHandle()) world_->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.memberBody >= 0) {
        BodySlot& B = bodies_[s.memberBody];
        auto erase = [idx](std::vector<int>& v) {
            auto it = std::find(v.begin(), v.end(), idx);
            if (it == v.end()) return false;
            v.erase(it);
            return true;
        };
        if (erase(B.children)) MarkDirty(s.memberBody);
        erase(B.satellites);
        s.memberBody = -1;
        s.childIndex = -1;
    }
    s.placed = false;
}

void PhysicsWorld::Attach(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (!s.shape) return;
    if (s.ownerKind == OwnerKind::Body && !s.trigger) {
        bodies_[s.owner].children.push_back(idx);
        s.memberBody = s.owner;
        MarkDirty(s.owner);
        s.placed = true;
        return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.shape.get());
    const bool moving = s.ownerKind != OwnerKind::None || s.type == ColliderType::Controller;
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    if (moving) o->setActivationState(DISABLE_DEACTIVATION);
    o->setUserIndex(idx);
    o->setUserIndex2(-1);
    o->setFriction(kFriction);
    s.object = std::move(o);
    s.object->setWorldTransform(WorldPose(idx));
    world_->addCollisionObject(s.object.get());
    if (s.ownerKind == OwnerKind::Body) {
        bodies_[s.owner].satellites.push_back(idx);
        s.memberBody = s.owner;
    }
    s.placed = true;
}

btTransform PhysicsWorld::WorldPose(int idx) const {
    const ColliderSlot& s = colliders_[idx];
    const Transform& t = s.collider->transform();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    const Vec3 offset = r * (s.desc.center * s.scale);
    // The controller's capsule stays upright whatever the object's rotation.
    if (s.type == ColliderType::Controller) return btTransform(btQuaternion::getIdentity(), ToBt(p + offset));
    return btTransform(ToBt(r), ToBt(p + offset));
}

btTransform PhysicsWorld::RelativePose(int idx) const {
    const ColliderSlot& s = colliders_[idx];
    Collider* c = s.collider.Get();
    Rigidbody* rb = bodies_[s.memberBody].rb.Get();
    if (!c || !rb) return btTransform::getIdentity();
    // From the local chain rather than world poses, so it stays exact while the body moves.
    Mat4 m(1.0f);
    const GameObject* bodyObject = &rb->gameObject();
    for (GameObject* g = &c->gameObject(); g && g != bodyObject; g = g->parent()) m = LocalTrs(g->transform()) * m;
    const Vec3 offset = rb->transform().lossyScale() * Vec3(m * Vec4(s.desc.center, 1));
    glm::mat3 basis(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])), glm::normalize(Vec3(m[2])));
    return btTransform(ToBt(glm::normalize(glm::quat_cast(basis))), ToBt(offset));
}

void PhysicsWorld::UpdatePose(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (s.memberBody >= 0 && !s.trigger) {
        if (s.childIndex < 0) return;  // waits for the body's rebuild
        btTransform rel = RelativePose(idx);
        if (rel == s.relPose) return;
        s.relPose = rel;
        BodySlot& B = bodies_[s.memberBody];
        if (B.compound && !B.dirty) {
            B.compound->updateChildTransform(s.childIndex, rel, true);
            world_->updateSingleAabb(B.body.get());
            B.body->activate(true);
        }
        return;
    }
    if (!s.object) return;
    s.object->setWorldTransform(WorldPose(idx));
    world_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::Readd(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (s.object && s.object->getBroadphaseHandle()) {
        world_->removeCollisionObject(s.object.get());
        world_->addCollisionObject(s.object.get());
    } else if (s.memberBody >= 0) {
        MarkDirty(s.memberBody);
    }
}

void PhysicsWorld::RefilterLayers() {
    const uint32_t layers = refilterLayers_;
    refilterLayers_ = 0;
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].live && colliders_[i].placed && (layers & (1u << colliders_[i].layer)))
            Readd(static_cast<int>(i));
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::MarkDirty(int b) {
    bodies_[b].dirty = true;
    dirtyBodies_.push_back(b);
}

void PhysicsWorld::RebuildDirtyBodies() {
    if (dirtyBodies_.empty()) return;
    std::vector<int> dirty;
    dirty.swap(dirtyBodies_);
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (int b : dirty)
        if (bodies_[b].live && bodies_[b].dirty) RebuildBody(b);
}

void PhysicsWorld::RebuildBody(int b) {
    BodySlot& B = bodies_[b];
    Rigidbody* rb = B.rb.Get();
    if (!rb) return;
    if (B.inWorld) {
        world_->removeRigidBody(B.body.get());
        B.inWorld = false;
    }
    B.dirty = false;
    B.mass = rb->mass;
    B.drag = rb->drag;
    B.angularDrag = rb->angularDrag;
    B.kinematic = rb->isKinematic;
    B.gravity = rb->useGravity;
    B.detect = rb->detectCollisions;
    B.constraints = rb->constraints;
    B.layer = SafeLayer(rb->gameObject().layer);

    std::sort(B.children.begin(), B.children.end(),
              [this](int x, int y) { return colliders_[x].id < colliders_[y].id; });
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
        if (!B.placeholder) B.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = B.placeholder.get();
    }

    const Transform& t = rb->transform();
    btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    float mass = rb->mass;
    if (!B.kinematic && !(mass > 0) ) {
        Log::Warning("Rigidbody: масса должна быть положительной (" + std::to_string(mass) + "), используется 1e-7");
        mass = 1e-7f;
    }
    if (!B.body) {
        B.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(B.kinematic ? 0 : mass, B.motion.get(), shape);
        B.body = std::make_unique<btRigidBody>(info);
        B.body->setLinearVelocity(ToBt(rb->velocity_));
        B.body->setAngularVelocity(ToBt(rb->angularVelocity_));
        B.body->setUserIndex(-1);
        B.body->setUserIndex2(b);
        B.written = pose;
    } else {
        B.body->setCollisionShape(shape);
    }
    btRigidBody& body = *B.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (B.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (B.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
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
    if (!B.gravity) body.setGravity(btVector3(0, 0, 0));
    B.inWorld = true;
    B.version = t.version();
    old.reset();
    for (int idx : B.satellites) UpdatePose(idx);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
    SyncAll();
    for (auto& B : bodies_) {
        if (!B.live || !B.inWorld || B.kinematic) continue;
        btRigidBody& body = *B.body;
        B.preVelocity = body.getLinearVelocity();
        if (!body.isActive()) continue;
        if (B.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + B.drag * dt));
        if (B.angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1 + B.angularDrag * dt));
    }
    if (dt > 0) world_->stepSimulation(dt, 0, dt);
    WriteBack();
    SendMessages();
}

void PhysicsWorld::WriteBack() {
    for (auto& B : bodies_) {
        if (!B.live || !B.inWorld || B.kinematic) continue;
        const btTransform& t = B.body->getWorldTransform();
        if (t == B.written) continue;
        Rigidbody* rb = B.rb.Get();
        if (!rb) continue;
        rb->transform().SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
        B.written = t;
        B.version = rb->transform().version();
        // Its colliders moved with it; that is not a teleport.
        for (int idx : B.children)
            if (Collider* c = colliders_[idx].collider.Get()) colliders_[idx].version = c->transform().version();
        for (int idx : B.satellites) {
            if (Collider* c = colliders_[idx].collider.Get()) colliders_[idx].version = c->transform().version();
            UpdatePose(idx);
        }
    }
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const Vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Error("Physics: недопустимая гравитация");
        return;
    }
    world_->setGravity(ToBt(g));
    for (auto& B : bodies_)
        if (B.live && B.body && !B.gravity) B.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
        Log::Error("Physics: IgnoreLayerCollision с недопустимым слоем " + std::to_string(a) + ", " +
                   std::to_string(b));
        return;
    }
    if (ignore) {
        layerCollide_[a] &= ~(1u << b);
        layerCollide_[b] &= ~(1u << a);
    } else {
        layerCollide_[a] |= 1u << b;
        layerCollide_[b] |= 1u << a;
    }
    refilterLayers_ |= (1u << a) | (1u << b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return (layerCollide_[a] & (1u << b)) != 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    auto key = std::minmax(a.id_, b.id_);
    std::pair<uint64_t, uint64_t> k(key.first, key.second);
    if (ignore) {
        if (!ignored_.insert(k).second) return;
        ++ignoreCounts_[a.id_];
        ++ignoreCounts_[b.id_];
    } else {
        if (!ignored_.erase(k)) return;
        for (uint64_t id : {a.id_, b.id_})
            if (auto it = ignoreCounts_.find(id); it != ignoreCounts_.end() && --it->second <= 0) ignoreCounts_.erase(it);
    }
    // Pairs Bullet already holds must be judged again.
    if (a.slot_ >= 0 && colliders_[a.slot_].placed) Readd(a.slot_);
    if (b.slot_ >= 0 && colliders_[b.slot_].placed) Readd(b.slot_);
}

bool PhysicsWorld::IsIgnored(uint64_t idA, uint64_t idB) const {
    if (ignoreCounts_.empty()) return false;
    auto key = std::minmax(idA, idB);
    return ignored_.count({key.first, key.second}) != 0;
}

// ---------------------------------------------------------------- filters

int PhysicsWorld::Resolve(const btCollisionObject* o, int childIndex) const {
    if (!o) return -1;
    const int b = o->getUserIndex2();
    if (b >= 0) {
        if (b >= static_cast<int>(bodies_.size())) return -1;
        const BodySlot& B = bodies_[b];
        if (childIndex >= 0 && childIndex < static_cast<int>(B.children.size())) return B.children[childIndex];
        if (B.children.size() == 1) return B.children[0];
        return -1;
    }
    const int i = o->getUserIndex();
    if (i < 0 || i >= static_cast<int>(colliders_.size()) || !colliders_[i].live) return -1;
    return i;
}

int PhysicsWorld::ResolveRayShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
    int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
    return Resolve(o, child);
}

bool PhysicsWorld::ColliderPairAllowed(int a, int b) const {
    const ColliderSlot& A = colliders_[a];
    const ColliderSlot& B = colliders_[b];
    if (A.ownerKey && A.ownerKey == B.ownerKey) return false;
    if (!LayersCollide(A.layer, B.layer)) return false;
    return !IsIgnored(A.id, B.id);
}

bool PhysicsWorld::SolidPairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    const int ba = a->getUserIndex2(), bb = b->getUserIndex2();
    if (ba >= 0 && (ba == bb || !bodies_[ba].detect)) return false;
    if (bb >= 0 && !bodies_[bb].detect) return false;
    auto each = [&](const btCollisionObject* o, int body, auto&& fn) {
        if (body >= 0) {
            for (int c : bodies_[body].children)
                if (!fn(c)) return false;
            return true;
        }
        int i = o->getUserIndex();
        return i < 0 || fn(i);
    };
    return each(a, ba, [&](int ca) { return each(b, bb, [&](int cb) { return ColliderPairAllowed(ca, cb); }); });
}

bool PhysicsWorld::QueryColliderPasses(int slot, const QueryFilter& f) const {
    const ColliderSlot& s = colliders_[slot];
    if (!s.live || (s.trigger && !f.triggers)) return false;
    if (s.memberBody >= 0 && !bodies_[s.memberBody].detect) return false;
    return (f.layerMask & (1u << s.layer)) != 0;
}

bool PhysicsWorld::QueryCandidate(const btCollisionObject* o, const QueryFilter& f) const {
    const int b = o->getUserIndex2();
    if (b >= 0) {
        const BodySlot& B = bodies_[b];
        if (!B.live || !B.detect) return false;
        for (int c : B.children)
            if (QueryColliderPasses(c, f)) return true;
        return false;
    }
    const int i = o->getUserIndex();
    if (i < 0 || i >= static_cast<int>(colliders_.size()) || !colliders_[i].placed) return false;
    return QueryColliderPasses(i, f);
}

bool PhysicsWorld::ObstacleCollider(int self, int slot) const {
    const ColliderSlot& s = colliders_[slot];
    if (!s.live || s.trigger || slot == self) return false;
    if (s.memberBody >= 0 && !bodies_[s.memberBody].detect) return false;
    return ColliderPairAllowed(self, slot);  // also skips the controller's own child colliders
}

bool PhysicsWorld::ObstacleCandidate(int self, const btCollisionObject* o) const {
    if (o == colliders_[self].object.get() || !o->hasContactResponse()) return false;
    const int b = o->getUserIndex2();
    if (b >= 0) {
        const BodySlot& B = bodies_[b];
        if (!B.detect) return false;
        for (int c : B.children)
            if (ObstacleCollider(self, c)) return true;
        return false;
    }
    const int i = o->getUserIndex();
    if (i < 0 || i >= static_cast<int>(colliders_.size()) || !colliders_[i].placed) return false;
    return ObstacleCollider(self, i);
}

bool PhysicsWorld::TriggerCandidate(const btCollisionObject* self, bool selfIsTrigger, uint64_t selfOwner,
                                    const btCollisionObject* other) const {
    if (other == self) return false;
    const int b = other->getUserIndex2();
    if (b >= 0) {
        const BodySlot& B = bodies_[b];
        if (!selfIsTrigger || !B.detect || B.children.empty()) return false;
        return !(selfOwner && selfOwner == (kBodyKey | B.id));
    }
    const int i = other->getUserIndex();
    if (i < 0 || i >= static_cast<int>(colliders_.size())) return false;
    const ColliderSlot& s = colliders_[i];
    if (!s.live || !s.placed || (!selfIsTrigger && !s.trigger)) return false;
    if (selfOwner && s.ownerKey == selfOwner) return false;
    return s.memberBody < 0 || bodies_[s.memberBody].detect;
}

}  // namespace sky::detail
