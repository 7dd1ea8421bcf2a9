// Trigger overlaps and solid contacts after a step, turned into component messages.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {
namespace {

// Turns what a physics step left behind into enter, stay, exit and collision calls on game
// objects. SendMessages gathers the current trigger pairs and contact records, compares them with
// the sorted lists kept from the step before, and queues messages before delivering any. Deliver
// drops messages whose colliders are gone and sends the others to both sides. ExitPairsOf takes
// one collider out of the kept lists and queues its exits, which FlushLateExits delivers once no
// other dispatch is running.
enum MessageKind { kExit, kEnter, kStay, kCollision };

// Counts as touching: in contact now, or pushed apart by the solver this step.
constexpr float kTouchDistance = 1e-3f;

}  // namespace

void PhysicsWorld::CollectTriggerPairs(std::vector<TriggerPair>& out) {
    out.clear();
    // Marks this pass: a cached probe whose usedStep still differs from this number after both
    // loops is erased below.
    ++probeStep_;
    for (auto& B : bodies_) {
        if (!B.live || !B.inWorld || !B.detect || B.children.empty()) continue;
        ProbeTriggers(B.body.get(), false, kBodyKey | B.id, out);
    }
    for (int i : movers_) {
        const ColliderSlot& s = colliders_[i];
        if (!s.live || !s.object) continue;
        if (s.memberBody >= 0 && !bodies_[s.memberBody].detect) continue;
        ProbeTriggers(s.object.get(), s.trigger, s.ownerKey, out);
    }
    for (auto it = triggerProbes_.begin(); it != triggerProbes_.end();) {
        if (it->second.usedStep != probeStep_) it = triggerProbes_.erase(it);
        else ++it;
    }
    // One pair can be reported more than once, and unique only drops equal neighbours, so the sort
    // must come first. SendMessages also relies on this order for its binary searches.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

btVector3 PhysicsWorld::SlotVelocity(int idx, bool preStep) const {
    const ColliderSlot& s = colliders_[idx];
    if (s.ownerKind == OwnerKind::Body) {
        const BodySlot& B = bodies_[s.owner];
        if (!B.body) return btVector3(0, 0, 0);
        // With preStep set, a dynamic body reports its stored preVelocity, because the solver has
        // already changed the live velocity by the time contacts are read. A kinematic body
        // reports its live velocity either way.
        return preStep && !B.kinematic ? B.preVelocity : B.body->getLinearVelocity();
    }
    int controller = s.type == ColliderType::Controller ? idx : s.ownerKind == OwnerKind::Controller ? s.owner : -1;
    if (controller >= 0)
        if (auto* cc = static_cast<CharacterController*>(colliders_[controller].collider.Get())) return ToBt(cc->velocity());
    return btVector3(0, 0, 0);
}

// Folds all manifold points between two colliders into one record, with the smaller id as side A.
// If body 0 resolves to id 7 and body 1 to id 3, id 3 becomes A and the normal is negated to
// match.
void PhysicsWorld::CollectContacts(std::vector<ContactRecord>& out) {
    out.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            // A point is skipped only if it is both apart and without impulse: a gap of 0.005 with
            // impulse 0 is dropped, the same gap with impulse 0.2 is kept.
            if (cp.getDistance() > kTouchDistance && cp.getAppliedImpulse() <= 0) continue;
            const int s0 = Resolve(o0, cp.m_index0);
            const int s1 = Resolve(o1, cp.m_index1);
            if (s0 < 0 || s1 < 0 || s0 == s1) continue;
            const bool firstIsA = colliders_[s0].id < colliders_[s1].id;
            const int a = firstIsA ? s0 : s1, b = firstIsA ? s1 : s0;
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](const ContactRecord& r) { return r.slotA == a && r.slotB == b; });
            if (it == out.end()) {
                ContactRecord r;
                r.idA = colliders_[a].id;
                r.idB = colliders_[b].id;
                r.slotA = a;
                r.slotB = b;
                r.velocityA = SlotVelocity(a, true);
                r.velocityB = SlotVelocity(b, true);
                out.push_back(r);
                it = out.end() - 1;
            }
            // The manifold normal points from body 1 towards body 0.
            const btVector3 normalOnA = firstIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            // Summed before the cap below, so the impulse covers every accepted point even when
            // the contact array is full.
            it->impulseOnA += normalOnA * cp.getAppliedImpulse();
            if (it->count < Collision::kMaxContacts) {
                ContactPoint& p = it->contacts[static_cast<size_t>(it->count++)];
                p.point = ToVec((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                p.normal = ToVec(normalOnA);
                p.separation = cp.getDistance();
            }
        }
    }
    // Same order as std::pair compares the id keys in SendMessages, which lets touching_ be filled
    // in sequence and searched without a sort of its own.
    std::sort(out.begin(), out.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    });
}

GameObject* PhysicsWorld::OwnerObject(int idx) const {
    const ColliderSlot& s = colliders_[idx];
    if (s.owner < 0) return nullptr;
    if (s.ownerKind == OwnerKind::Body) {
        Rigidbody* rb = bodies_[s.owner].rb.Get();
        return rb ? &rb->gameObject() : nullptr;
    }
    // Here owner is an index into colliders_, not into bodies_ as above.
    if (s.ownerKind == OwnerKind::Controller) {
        Collider* c = colliders_[s.owner].collider.Get();
        return c ? &c->gameObject() : nullptr;
    }
    return nullptr;
}

// Turns slot numbers into references now, so delivery no longer depends on what the slots hold by
// then. The record is an index into contacts_, or -1 for trigger messages.
PhysicsWorld::Message PhysicsWorld::MakeMessage(int kind, int slotA, int slotB, int record) const {
    Message m;
    m.kind = kind;
    m.a = colliders_[slotA].collider;
    m.b = colliders_[slotB].collider;
    m.ownerA = OwnerObject(slotA);
    m.ownerB = OwnerObject(slotB);
    m.record = record;
    return m;
}

void PhysicsWorld::SendMessages() {
    CollectTriggerPairs(scratchPairs_);
    CollectContacts(contacts_);
    messages_.clear();
    // Old and new pair lists are both sorted: one merge finds exits, enters and stays.
    std::vector<TriggerPair>& was = triggerPairs_;
    std::vector<TriggerPair>& now = scratchPairs_;
    // With P and Q before and Q and R now, this queues exit P, then enter R, then stay Q. Old
    // pairs are looked up by their stored slots, so a collider must leave through ExitPairsOf
    // before its slot is reused.
    for (auto& p : was)
        if (!std::binary_search(now.begin(), now.end(), p)) messages_.push_back(MakeMessage(kExit, p.slotA, p.slotB, -1));
    for (auto& p : now)
        if (!std::binary_search(was.begin(), was.end(), p)) messages_.push_back(MakeMessage(kEnter, p.slotA, p.slotB, -1));
    for (auto& p : now)
        if (std::binary_search(was.begin(), was.end(), p)) messages_.push_back(MakeMessage(kStay, p.slotA, p.slotB, -1));
    scratchTouching_.clear();
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const ContactRecord& r = contacts_[i];
        std::pair<uint64_t, uint64_t> key(r.idA, r.idB);
        scratchTouching_.push_back(key);
        // Only a pair that was not touching after the previous step gets a message; a lasting
        // contact stays silent.
        if (!std::binary_search(touching_.begin(), touching_.end(), key))
            messages_.push_back(MakeMessage(kCollision, r.slotA, r.slotB, static_cast<int>(i)));
    }
    // The swaps come before delivery, so an ExitPairsOf call made from a handler edits the current
    // lists. They happen during unloading too, when nothing is sent.
    triggerPairs_.swap(scratchPairs_);
    touching_.swap(scratchTouching_);
    if (unloading_) return;

    // While this is set, FlushLateExits returns at once, so exits queued by handlers wait until
    // the loop is done.
    dispatching_ = true;
    for (size_t i = 0; i < messages_.size(); ++i) Deliver(messages_[i]);
    dispatching_ = false;
    FlushLateExits();
}

// The slot must still hold its id and collider, as both are read here. Exits are queued before the
// pairs are erased, and remove_if keeps the remaining order, so the lists stay searchable.
void PhysicsWorld::ExitPairsOf(int idx) {
    const uint64_t id = colliders_[idx].id;
    auto involves = [id](const TriggerPair& p) { return p.idA == id || p.idB == id; };
    for (const TriggerPair& p : triggerPairs_)
        if (involves(p) && !unloading_) lateExits_.push_back(MakeMessage(kExit, p.slotA, p.slotB, -1));
    triggerPairs_.erase(std::remove_if(triggerPairs_.begin(), triggerPairs_.end(), involves), triggerPairs_.end());
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [id](const auto& k) { return k.first == id || k.second == id; }),
                    touching_.end());
}

void PhysicsWorld::FlushLateExits() {
    if (dispatching_ || lateExits_.empty()) return;
    dispatching_ = true;
    while (!lateExits_.empty()) {
        std::vector<Message> exits;
        // Handlers may queue further exits, so the batch is moved out before it is walked and the
        // outer loop picks up the new ones.
        exits.swap(lateExits_);
        for (const Message& m : exits) Deliver(m);
    }
    dispatching_ = false;
}

void PhysicsWorld::Deliver(const Message& m) {
    Collider* a = m.a.Get();
    Collider* b = m.b.Get();
    if (!a || !b) return;
    // Enter, stay and collision need both sides still in the world; exits do not.
    if (m.kind != kExit && (a->slot_ < 0 || b->slot_ < 0)) return;
    if (m.kind == kCollision) DeliverCollision(m);
    else DeliverTrigger(m);
}

void PhysicsWorld::DeliverTrigger(const Message& m) {
    World& w = *owner_.world;
    auto send = [&](GameObject* target, Collider* other) {
        if (!target || !other) return;
        if (m.kind == kEnter) w.SendTriggerEnter(*target, *other);
        else if (m.kind == kStay) w.SendTriggerStay(*target, *other);
        else w.SendTriggerExit(*target, *other);
    };
    auto side = [&](const Ref<Collider>& self, const Ref<GameObject>& owner, const Ref<Collider>& other) {
        if (Collider* c = self.Get()) send(&c->gameObject(), other.Get());
        // Both references are read again because the handler just called may have destroyed either
        // object. The owner is told only if it differs from the collider's own object, so nobody
        // hears twice from one side.
        GameObject* o = owner.Get();
        Collider* c = self.Get();
        if (o && c && o != &c->gameObject()) send(o, other.Get());
    };
    side(m.a, m.ownerA, m.b);
    side(m.b, m.ownerB, m.a);
}

void PhysicsWorld::DeliverCollision(const Message& m) {
    World& w = *owner_.world;
    // contacts_ must stay unchanged until dispatch ends, since the message carries only an index
    // into it.
    const ContactRecord& r = contacts_[static_cast<size_t>(m.record)];
    Collision c;
    auto side = [&](const Ref<Collider>& self, const Ref<GameObject>& owner) {
        Collider* col = self.Get();
        if (!col) return;
        w.SendCollisionEnter(col->gameObject(), c);
        GameObject* o = owner.Get();
        if (o && (col = self.Get()) && o != &col->gameObject()) w.SendCollisionEnter(*o, c);
    };
    c.self = m.a;
    c.other = m.b;
    c.contacts = r.contacts;
    c.contactCount = r.count;
    // Velocity of A as seen from B: 3 and -1 along an axis give 4 for A's side, and B's side later
    // gets -4.
    c.relativeVelocity = ToVec(r.velocityA - r.velocityB);
    c.impulse = ToVec(r.impulseOnA);
    side(m.a, m.ownerA);
    c.self = m.b;
    c.other = m.a;
    // Side B sees the same points and separations with opposite normals. They are negated from the
    // record, which itself keeps A's view.
    for (int i = 0; i < c.contactCount; ++i) c.contacts[static_cast<size_t>(i)].normal = -r.contacts[static_cast<size_t>(i)].normal;
    c.relativeVelocity = -c.relativeVelocity;
    c.impulse = -c.impulse;
    side(m.b, m.ownerB);
}

}  // namespace sky::detail
