/*
 * Mirrors colliders and rigid bodies into a Bullet world and keeps that copy in step with their
 * transforms and fields. Components get a slot on registration and are queued; FlushPending and
 * SyncAll later compare each slot with its component and either move the Bullet object or detach,
 * rebuild and attach it. A solid collider under a body becomes a child of that body's compound,
 * while the rest get collision objects of their own. Slot indices are the shared currency, stored
 * in the components, the Bullet objects and the work lists. Replaced shapes wait in the graveyard
 * until the compounds that point at them are rebuilt.
 */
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

// Builds translation times rotation times scale: scaling the rotation's columns applies the scale
// first, in the object's own axes.
Mat4 LocalTrs(const Transform& t) {
    Mat4 m = glm::mat4_cast(t.localRotation());
    m[0] *= t.localScale().x;
    m[1] *= t.localScale().y;
    m[2] *= t.localScale().z;
    m[3] = Vec4(t.localPosition(), 1);
    return m;
}

// Once installed, this replaces Bullet's group and mask test. Bullet asks it when a pair is about
// to be added, not for pairs it already holds, which is why a changed rule has to go through Readd
// or a body rebuild.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.SolidPairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld& world;
};

}  // namespace

// Decides whether a shape must be rebuilt. A field added to ColliderShapeDesc has to be compared
// here too, or changes to it alone go unnoticed.
bool SameDesc(const ColliderShapeDesc& a, const ColliderShapeDesc& b) {
    return a.type == b.type && SameBits(a.center, b.center) && SameBits(a.size, b.size) &&
           SameBits(a.radius, b.radius) && SameBits(a.height, b.height) && a.direction == b.direction &&
           SameBits(a.skinWidth, b.skinWidth) && a.convex == b.convex && a.meshRevision == b.meshRevision;
}

PhysicsWorld::PhysicsWorld(PhysicsSystem& owner) : owner_(owner) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // New pairs are found once per step, not every time a controller moves: pairs only
    // matter to the simulation, and triggers and queries ask the tree directly.
    broadphase_->m_deferedcollide = true;
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders keep their boxes until we move them; only active bodies need refreshing.
    world_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Every bit set: all layers meet until IgnoreLayerCollision says otherwise.
    layerCollide_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
    // Everything leaves the Bullet world while both the world and the objects still exist, since
    // Bullet keeps only raw pointers to them.
    for (auto& b : bodies_)
        if (b.body && b.inWorld) world_->removeRigidBody(b.body.get());
    for (auto& c : colliders_)
        if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
    // Components can outlive this world. With their slot back at -1, a later Unregister returns at
    // once instead of indexing slots that are gone.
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
    // Growing the vector can move every slot, so references to slots taken before this call must
    // not be used after it.
    colliders_.emplace_back();
    return static_cast<int>(colliders_.size()) - 1;
}

// The slot must be detached first, because resetting it destroys whatever it still owns. The shape
// and its mesh data are moved out beforehand, as a compound may still point at them.
void PhysicsWorld::ReleaseCollider(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (s.shape || s.mesh) graveyard_.push_back({std::move(s.mesh), std::move(s.shape)});
    s = ColliderSlot{};
    freeColliders_.push_back(idx);
}

// Only queues the collider: its shape and Bullet object are made at the next flush. Registering
// twice does nothing, because slot_ already holds an index.
void PhysicsWorld::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    int idx = AllocCollider();
    ColliderSlot& s = colliders_[idx];
    s.collider = Ref<Collider>(&c);
    s.id = c.id_;
    s.live = true;
    s.type = c.type();
    c.slot_ = idx;
    c.gameObject().transform().AddWatcher();
    slotsByTransform_.emplace(&c.gameObject().transform(), idx);
    pendingColliders_.push_back(idx);
    // Colliders below a controller move with it.
    if (c.type() == ColliderType::Controller) {
        // Raising the count makes cached owner lookups stale, and Relink queues the colliders
        // below so that they find their new owner.
        ++ownersChanged_;
        Relink(c.gameObject());
    }
}

void PhysicsWorld::Unregister(Collider& c) {
    int idx = c.slot_;
    if (idx < 0) return;
    // Runs while the slot still describes this collider; after ReleaseCollider the index may be
    // handed to another one.
    ExitPairsOf(idx);
    c.slot_ = -1;
    c.gameObject().transform().RemoveWatcher();
    // Several colliders can share one transform, so only the entry with this slot goes. The loop
    // has to stop there, as the erased iterator cannot be advanced.
    for (auto [it, end] = slotsByTransform_.equal_range(&c.gameObject().transform()); it != end; ++it) {
        if (it->second == idx) {
            slotsByTransform_.erase(it);
            break;
        }
    }
    if (colliders_[idx].type == ColliderType::Controller) {
        ++ownersChanged_;
        // Owned colliders store the controller's slot index. Left in place, it would point at
        // whichever collider takes the slot next.
        for (size_t i = 0; i < colliders_.size(); ++i) {
            ColliderSlot& o = colliders_[i];
            if (o.live && o.ownerKind == OwnerKind::Controller && o.owner == idx) {
                // Placed again, as static colliders, at the next flush.
                Detach(static_cast<int>(i));
                o.ownerKind = OwnerKind::None;
                o.owner = -1;
                o.ownerLookedUp = 0;
                o.ownerKey = 0;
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

// Drops every ignored pair that names this collider. Unregister does not do this, so pairs survive
// a collider being taken out and registered again.
void PhysicsWorld::Forget(Collider& c) {
    auto it = ignoreCounts_.find(c.id_);
    if (it == ignoreCounts_.end()) return;
    for (auto p = ignored_.begin(); p != ignored_.end();) {
        if (p->first == c.id_ || p->second == c.id_) {
            uint64_t other = p->first == c.id_ ? p->second : p->first;
            // The partner's count falls with each pair. With (3, 7) and (3, 9) stored, forgetting
            // 3 takes 7 and 9 from one to zero and removes their entries as well.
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
    // Colliders already registered below this object may now belong to the new body, so they are
    // all queued for another owner lookup.
    ++ownersChanged_;
    Relink(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    int b = rb.slot_;
    if (b < 0) return;
    rb.slot_ = -1;
    ++ownersChanged_;
    BodySlot& B = bodies_[b];
    if (B.body) {
        // The Bullet body is about to be destroyed, so its velocities are saved in the component
        // first.
        rb.velocity_ = ToVec(B.body->getLinearVelocity());
        rb.angularVelocity_ = ToVec(B.body->getAngularVelocity());
        if (B.inWorld) world_->removeRigidBody(B.body.get());
    }
    // Its colliders become static (or join another body) at the next flush.
    std::vector<int> members = B.children;
    // The loop works on a copy of both lists, because Detach erases from the originals.
    members.insert(members.end(), B.satellites.begin(), B.satellites.end());
    for (int idx : members) {
        Detach(idx);
        ColliderSlot& s = colliders_[idx];
        s.ownerKind = OwnerKind::None;
        s.owner = -1;
        s.ownerLookedUp = 0;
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
    // The order matters: bodies are marked first, colliders then join or leave them, layer changes
    // may mark more bodies, and only then are the compounds rebuilt, once each. The graveyard is
    // emptied last, when no compound refers to the old shapes.
    if (pendingBodies_.empty() && pendingColliders_.empty() && dirtyBodies_.empty() && !refilterLayers_) return;
    std::vector<int> bodies;
    bodies.swap(pendingBodies_);
    for (int b : bodies)
        if (bodies_[b].live) MarkDirty(b);
    // Syncing may queue more (a controller relinking its children): loop until settled.
    while (!pendingColliders_.empty()) {
        std::vector<int> cols;
        // Swapping the list out lets a sync add to the queue without disturbing the loop that is
        // running.
        cols.swap(pendingColliders_);
        for (int idx : cols)
            if (colliders_[idx].live) SyncCollider(idx, true);
    }
    if (refilterLayers_) RefilterLayers();
    RebuildDirtyBodies();
    graveyard_.clear();
}

void PhysicsWorld::SyncAll(bool everything) {
    FlushPending();
    // Thousands of static colliders: one is synced when its transform reports a change (the
    // world's moved list); isTrigger and the layer are compared in a step after any of them
    // changed anywhere, the shape fields a quarter at a time. The shape fields of colliders that
    // move with a body or controller are compared every step. Every move is in the moved list,
    // so the polls leave the transform alone.
    if (World* w = owner_.world) {
        w->TakeMovedTransforms(movedTransforms_);
        for (Transform* t : movedTransforms_)
            for (auto [it, end] = slotsByTransform_.equal_range(t); it != end; ++it) SyncCollider(it->second, false, false);
    } else {
        // Without a world there is no list of moves, so every collider has to be checked in full.
        everything = true;
    }
    // Slot 6 has its shape polled when the phase is 2, since 6 % 4 is 2, and so on every fourth
    // call.
    const size_t phase = pollPhase_++ % kStaticPollPhases;
    // No isTrigger and no layer anywhere changed since the last look: nothing to compare.
    const uint64_t flagChanges = Collider::TriggerChanges() + GameObject::LayerChanges();
    const bool flagsMayDiffer = flagChanges != seenFlagChanges_;
    seenFlagChanges_ = flagChanges;
    movers_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& s = colliders_[i];
        if (!s.live) continue;
        const bool moving = s.ownerKind != OwnerKind::None || s.type == ColliderType::Controller;
        if (everything) SyncCollider(static_cast<int>(i), false, true);
        else if (moving || i % kStaticPollPhases == phase) PollShape(static_cast<int>(i), flagsMayDiffer);
        else if (flagsMayDiffer && FlagsChanged(s)) SyncCollider(static_cast<int>(i), false, false);
        // Solid colliders inside a body have no object of their own and are therefore not listed;
        // what remains is controllers, their colliders, and triggers riding on bodies.
        if (s.object && moving) movers_.push_back(static_cast<int>(i));
    }
    for (size_t b = 0; b < bodies_.size(); ++b)
        if (bodies_[b].live) SyncBody(static_cast<int>(b));
    RebuildDirtyBodies();
    graveyard_.clear();
}

// Must reduce the fields exactly as SyncCollider does: a controller is never a trigger and a bad
// layer counts as 0. Otherwise a slot would look changed again after each sync.
bool PhysicsWorld::FlagsChanged(const ColliderSlot& s) const {
    const Collider* c = s.collider.Get();
    if (!c) return false;
    const bool trigger = c->type() != ColliderType::Controller && c->isTrigger;
    return trigger != s.trigger || SafeLayer(c->gameObject().layer) != s.layer;
}

void PhysicsWorld::PollShape(int idx, bool flags) {
    const ColliderSlot& s = colliders_[idx];
    const Collider* c = s.collider.Get();
    if (!c) return;
    // An unplaced collider is tried again on each poll, except after a failed shape, which waits
    // for its description to change.
    const bool unplaced = !s.placed && !s.shapeFailed;
    if (unplaced || (!s.shape && !s.shapeFailed) || (flags && FlagsChanged(s)) || !SameDesc(c->ShapeDesc(), s.desc))
        SyncCollider(idx, false, true);
}

// Walks up from the collider's own object, and the nearest body or registered controller wins. On
// the same object a body comes before a controller.
std::pair<OwnerKind, int> PhysicsWorld::ResolveOwner(Collider& c) const {
    if (c.type() == ColliderType::Controller) return {OwnerKind::None, -1};
    for (GameObject* g = &c.gameObject(); g; g = g->parent()) {
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) {
            if (rb->isActiveAndEnabled() && rb->slot_ >= 0) return {OwnerKind::Body, rb->slot_};
            // An inactive or unregistered body ends the search: the collider becomes static rather
            // than joining a body further up.
            return {OwnerKind::None, -1};
        }
        if (auto* cc = g->GetComponent<CharacterController>(); cc && cc != &c && cc->slot_ >= 0)
            return {OwnerKind::Controller, cc->slot_};
    }
    return {OwnerKind::None, -1};
}

// Sorts a change into one of three outcomes: nothing to do, a new pose only, or a structural
// change that takes the collider out and places it again. With force the pose and owner are looked
// at even if the transform's version is the same.
void PhysicsWorld::SyncCollider(int idx, bool force, bool checkShape) {
    ColliderSlot& s = colliders_[idx];
    Collider* c = s.collider.Get();
    if (!c) return;
    const Transform& t = c->gameObject().transform();
    const uint64_t version = t.version();
    const bool unplaced = !s.placed && !s.shapeFailed;  // bad input waits for its fields to change
    const bool moved = force || unplaced || version != s.version;
    const bool trigger = c->type() != ColliderType::Controller && c->isTrigger;
    const int rawLayer = c->gameObject().layer;
    const int layer = SafeLayer(rawLayer);
    if (!moved && !checkShape && trigger == s.trigger && layer == s.layer) return;
    // Reading the description is skipped when only the flags are in question; the stored one then
    // compares equal.
    const ColliderShapeDesc d = moved || checkShape ? c->ShapeDesc() : s.desc;

    bool shapeChanged = !SameDesc(d, s.desc) || (!s.shape && !s.shapeFailed);
    bool structural = shapeChanged || trigger != s.trigger || layer != s.layer || unplaced;
    OwnerKind kind = s.ownerKind;
    int owner = s.owner;
    Vec3 scale = s.scale;
    if (moved) {
        scale = t.lossyScale();
        // Scale goes into the shape itself, so a new scale needs a new shape and not just a new
        // pose.
        if (!SameBits(scale, s.scale)) shapeChanged = structural = true;
        // The owner is found along the parents: the same while no object changed its parent
        // or components (registering a body or controller forces a look).
        const uint64_t structure = OwnerLookupKey();
        auto [k, o] = force || s.ownerLookedUp != structure ? ResolveOwner(*c) : std::pair(kind, owner);
        s.ownerLookedUp = structure;
        if (k != kind || o != owner) {
            // A mesh joining or leaving a body swaps triangles for its hull.
            if (s.type == ColliderType::Mesh && (k == OwnerKind::Body) != (kind == OwnerKind::Body))
                shapeChanged = true;
            kind = k;
            owner = o;
            structural = true;
        }
    }
    // A move that changed neither owner nor scale ends here, which keeps the common case free of
    // rebuilding.
    if (!structural) {
        if (moved) {
            s.version = version;
            if (s.type == ColliderType::Controller) s.needsRecover = true;  // teleported
            UpdatePose(idx);
        }
        return;
    }
    // Past the early returns, so a bad layer is logged when the collider is placed again and not
    // on every sync.
    if (layer != rawLayer)
        Log::Warning(std::string(c->TypeName()) + ": недопустимый слой " + std::to_string(rawLayer) +
                     ", используется слой 0");
    // Detach has to see the old membership to leave the right body, and the old object has to be
    // gone before its shape is replaced. The slot is refilled only after that.
    Detach(idx);
    s.desc = d;
    s.trigger = trigger;
    s.layer = layer;
    s.scale = scale;
    s.ownerKind = kind;
    s.owner = owner;
    // The top two bits tell bodies from controllers, so body 5 and controller 5 get different
    // keys. A controller takes the same key as its child colliders, which keeps it from colliding
    // with them.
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
    // The stored version tells an outside move from a pose already applied. A dirty body is
    // skipped here because it is due to be rebuilt.
    if (B.body && !B.dirty && rb->transform().version() != B.version) ApplyPose(b);
    if (!SameBits(rb->mass, B.mass) || rb->isKinematic != B.kinematic || rb->useGravity != B.gravity ||
        rb->detectCollisions != B.detect || rb->constraints != B.constraints ||
        SafeLayer(rb->gameObject().layer) != B.layer)
        MarkDirty(b);
}

// Needs a slot whose body and motion state exist.
void PhysicsWorld::ApplyPose(int b) {
    BodySlot& B = bodies_[b];
    const Transform& t = B.rb->transform();
    const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    // Bullet reads a kinematic body's pose back from its motion state, so both must hold the new
    // one or the move would be undone in the step.
    B.motion->setWorldTransform(pose);
    B.body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose here: the step turns the move into its
    // velocity, so it pushes what it meets. A dynamic one is teleported.
    if (!B.kinematic) {
        B.body->setInterpolationWorldTransform(pose);
        B.body->activate(true);
    }
    // Boxes of inactive bodies are not refreshed by the step, so this one is updated by hand.
    if (B.inWorld) world_->updateSingleAabb(B.body.get());
    B.written = pose;
    B.version = t.version();
}

// ---------------------------------------------------------------- placement

void PhysicsWorld::Detach(int idx) {
    // Undoes placement only; the shape, description and owner stay in the slot. Each part is
    // checked first, so a collider that was never placed can pass through.
    ColliderSlot& s = colliders_[idx];
    PlacementChanged();
    if (s.triggerLeaf) {
        triggerTree_.remove(s.triggerLeaf);
        s.triggerLeaf = nullptr;
    }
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
        // The compound still holds the leaving child's shape, so the body needs a rebuild.
        // Satellites are not in the compound and leave without one.
        if (erase(B.children)) MarkDirty(s.memberBody);
        erase(B.satellites);
        s.memberBody = -1;
        s.childIndex = -1;
    }
    s.placed = false;
}

void PhysicsWorld::Attach(int idx) {
    ColliderSlot& s = colliders_[idx];
    // Without a shape the collider stays unplaced and meets nothing.
    if (!s.shape) return;
    // A body's solid colliders add to its compound and get no object here. Its triggers do get
    // one, since contact response belongs to a whole object and cannot be switched off for a
    // single child.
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
    // Static objects sleep: Bullet then leaves their boxes (and its broadphase tree) alone
    // every step; we refresh a box ourselves when its collider moves.
    o->setActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setUserIndex(idx);
    o->setUserIndex2(-1);
    o->setFriction(kFriction);
    s.object = std::move(o);
    // The pose is set before the object is added, because Bullet computes its first broadphase box
    // at that moment.
    s.object->setWorldTransform(WorldPose(idx));
    world_->addCollisionObject(s.object.get());
    PlaceTriggerLeaf(idx);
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
    // The centre is scaled, then turned: centre (0, 1, 0) at scale 2 becomes (0, 2, 0), and a
    // quarter turn about z takes it to (-2, 0, 0).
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
    // Each parent is applied on the left, stopping short of the body's own object. Its scale is
    // therefore missing from m and is multiplied in below: a centre that lands at (1, 2, 0) under
    // a body of scale 2 gives an offset of (2, 4, 0).
    for (GameObject* g = &c->gameObject(); g && g != bodyObject; g = g->parent()) m = LocalTrs(g->transform()) * m;
    const Vec3 offset = rb->transform().lossyScale() * Vec3(m * Vec4(s.desc.center, 1));
    // A Bullet transform holds only rotation and translation, so the scale is taken out of the
    // columns before they become a quaternion.
    glm::mat3 basis(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])), glm::normalize(Vec3(m[2])));
    return btTransform(ToBt(glm::normalize(glm::quat_cast(basis))), ToBt(offset));
}

void PhysicsWorld::UpdatePose(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (s.memberBody >= 0 && !s.trigger) {
        if (s.childIndex < 0) return;  // waits for the body's rebuild
        btTransform rel = RelativePose(idx);
        // When the body and its colliders move together the relative pose is the same, and the
        // compound can stay as it is.
        if (rel == s.relPose) return;
        s.relPose = rel;
        BodySlot& B = bodies_[s.memberBody];
        // A compound waiting for its rebuild is not touched. Otherwise the child is shifted in
        // place, and the body is woken because its contacts may have changed while it slept.
        if (B.compound && !B.dirty) {
            B.compound->updateChildTransform(s.childIndex, rel, true);
            PlacementChanged();
            world_->updateSingleAabb(B.body.get());
            B.body->activate(true);
        }
        return;
    }
    // Standalone objects, including triggers that ride on a body, follow their transform directly.
    if (!s.object) return;
    s.object->setWorldTransform(WorldPose(idx));
    world_->updateSingleAabb(s.object.get());
    PlaceTriggerLeaf(idx);
}

void PhysicsWorld::PlaceTriggerLeaf(int idx) {
    ColliderSlot& s = colliders_[idx];
    if (!s.object || !s.trigger) return;
    btVector3 mn, mx;
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), mn, mx);
    // Grown like Bullet's own boxes: whatever the exact test can find touching lies inside.
    const btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btDbvtVolume box = btDbvtVolume::FromMM(mn - grow, mx + grow);
    // The leaf is made on first placement and afterwards only moved, until Detach removes it.
    if (s.triggerLeaf) triggerTree_.update(s.triggerLeaf, box);
    else s.triggerLeaf = triggerTree_.insert(box, s.object.get());
}

// Taking the object out and adding it again drops its pairs, so the filter is asked afresh. A
// body's child has no object to re-add, so its whole body is rebuilt instead.
void PhysicsWorld::Readd(int idx) {
    ColliderSlot& s = colliders_[idx];
    PlacementChanged();  // what it meets changed
    if (s.object && s.object->getBroadphaseHandle()) {
        world_->removeCollisionObject(s.object.get());
        world_->addCollisionObject(s.object.get());
    } else if (s.memberBody >= 0) {
        MarkDirty(s.memberBody);
    }
}

void PhysicsWorld::RefilterLayers() {
    const uint32_t layers = refilterLayers_;
    // Cleared once copied, so the next flush does not repeat the work. Layers 3 and 5 arrive as
    // the mask 40, and a placed collider on either one is added again.
    refilterLayers_ = 0;
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].live && colliders_[i].placed && (layers & (1u << colliders_[i].layer)))
            Readd(static_cast<int>(i));
}

}  // namespace sky::detail
