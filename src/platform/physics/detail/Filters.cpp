// World settings and the filters that decide which objects meet.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const Vec3& g) {
    // A NaN or infinite component would spread into the velocity of every body it accelerates, so
    // the whole vector is refused and the old gravity stays.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Error("Physics: недопустимая гравитация");
        return;
    }
    world_->setGravity(ToBt(g));
    // Bullet's world setter also hands the new gravity to the bodies it simulates. Bodies with
    // gravity turned off are therefore zeroed afterwards; in the other order they would start to
    // fall.
    for (auto& B : bodies_)
        if (B.live && B.body && !B.gravity) B.body->setGravity(btVector3(0, 0, 0));
}

// Each row of layerCollide_ is a bit mask of the layers that row meets. Both rows are changed
// together, so the table stays symmetric and LayersCollide needs to read only one of them.
// Ignoring layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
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
    // Pairs Bullet already holds are not judged here. The two layers are only noted, and the next
    // FlushPending puts their colliders through the filter again, once for however many calls came
    // before it.
    refilterLayers_ |= (1u << a) | (1u << b);
    PlacementChanged();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return (layerCollide_[a] & (1u << b)) != 0;
}

// The pair is stored with the lower id first, so ids 7 and 3 give (3, 7) whichever way round the
// caller names them. A collider paired with itself is left alone.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    auto key = std::minmax(a.id_, b.id_);
    std::pair<uint64_t, uint64_t> k(key.first, key.second);
    if (ignore) {
        // Repeating a request changes nothing. Without this return a second ignore would raise the
        // counts above the number of stored pairs, and one release would no longer bring them to
        // zero.
        if (!ignored_.insert(k).second) return;
        ++ignoreCounts_[a.id_];
        ++ignoreCounts_[b.id_];
    } else {
        if (!ignored_.erase(k)) return;
        for (uint64_t id : {a.id_, b.id_})
            if (auto it = ignoreCounts_.find(id); it != ignoreCounts_.end() && --it->second <= 0) ignoreCounts_.erase(it);
    }
    PlacementChanged();
    // Pairs Bullet already holds must be judged again.
    if (a.slot_ >= 0 && colliders_[a.slot_].placed) Readd(a.slot_);
    if (b.slot_ >= 0 && colliders_[b.slot_].placed) Readd(b.slot_);
}

bool PhysicsWorld::IsIgnored(uint64_t idA, uint64_t idB) const {
    // Most pairs are judged while nothing at all is ignored, or at least that case is answered
    // here without hashing.
    if (ignoreCounts_.empty()) return false;
    auto key = std::minmax(idA, idB);
    return ignored_.count({key.first, key.second}) != 0;
}

// ---------------------------------------------------------------- filters

int PhysicsWorld::Resolve(const btCollisionObject* o, int childIndex) const {
    if (!o) return -1;
    // The second user index holds the body slot, or -1 for a standalone object, whose collider
    // slot is then in the first user index.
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
    // Bullet reports a hit on a compound's child with shape part -1 and the child's index in the
    // triangle field. With any other part the number is a real triangle and must not be taken for
    // a child.
    int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
    return Resolve(o, child);
}

bool PhysicsWorld::ColliderPairAllowed(int a, int b) const {
    const ColliderSlot& A = colliders_[a];
    const ColliderSlot& B = colliders_[b];
    // Key 0 means no owner, so two ordinary static colliders are not mistaken for parts of one
    // object.
    if (A.ownerKey && A.ownerKey == B.ownerKey) return false;
    if (!LayersCollide(A.layer, B.layer)) return false;
    return !IsIgnored(A.id, B.id);
}

bool PhysicsWorld::SolidPairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    // Triggers carry no contact response and are reported through their own tests, and two objects
    // that the solver cannot push have nothing to resolve.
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
    // The slot must be a valid index. Its layer has been through SafeLayer, so the shift stays in
    // range: a mask of 5 lets layers 0 and 2 pass.
    const ColliderSlot& s = colliders_[slot];
    if (!s.live || (s.trigger && !f.triggers)) return false;
    if (s.memberBody >= 0 && !bodies_[s.memberBody].detect) return false;
    return (f.layerMask & (1u << s.layer)) != 0;
}

bool PhysicsWorld::QueryCandidate(const btCollisionObject* o, const QueryFilter& f) const {
    // A coarse answer for a whole object: one passing child is enough to accept a body. The child
    // actually hit may still be one the filter excludes, which QueryColliderPasses decides.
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
    // The controller's own capsule is dropped by address and triggers by their missing contact
    // response, before any slot is looked up.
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
    // Decides which meetings can be a trigger event, where at least one side has to be a trigger.
    // A body's compound holds only solid colliders, so it interests a trigger alone, while its
    // trigger colliders arrive as standalone objects below.
    if (other == self) return false;
    const int b = other->getUserIndex2();
    if (b >= 0) {
        const BodySlot& B = bodies_[b];
        if (!selfIsTrigger || !B.detect || B.children.empty()) return false;
        // The key is built as SyncCollider builds ownerKey, so a trigger does not report the body
        // it moves with.
        return !(selfOwner && selfOwner == (kBodyKey | B.id));
    }
    const int i = other->getUserIndex();
    if (i < 0 || i >= static_cast<int>(colliders_.size())) return false;
    const ColliderSlot& s = colliders_[i];
    if (!s.live || !s.placed || (!selfIsTrigger && !s.trigger)) return false;
    if (selfOwner && s.ownerKey == selfOwner) return false;
    // A trigger riding on a body goes quiet along with it when the body's collision detection is
    // off.
    return s.memberBody < 0 || bodies_[s.memberBody].detect;
}

}  // namespace sky::detail
