// Exact overlaps of one moving object (a body, a body's trigger, a controller or a collider
// below one) with the triggers around it, or of a moving trigger with anything. Bullet's
// narrow phase runs only for pairs whose poses or shapes changed since the last step.
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {
namespace {

// Collects into out the objects that pass TriggerCandidate, whichever tree is searched: the
// broadphase calls process, the trigger tree goes through TriggerLeafCollector, and both end in
// Consider. It keeps only references, so the world and the vector must outlive it.
struct CandidateCollector : btBroadphaseAabbCallback {
    CandidateCollector(const PhysicsWorld& w, const btCollisionObject* s, bool trig, uint64_t ownerKey,
                       std::vector<const btCollisionObject*>& o)
        : world(w), self(s), selfIsTrigger(trig), selfOwner(ownerKey), out(o) {}

    bool process(const btBroadphaseProxy* proxy) override {
        Consider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    void Consider(const btCollisionObject* other) {
        if (other != self && world.TriggerCandidate(self, selfIsTrigger, selfOwner, other)) out.push_back(other);
    }

    const PhysicsWorld& world;
    const btCollisionObject* self;
    bool selfIsTrigger;
    uint64_t selfOwner;
    std::vector<const btCollisionObject*>& out;
};

struct TriggerLeafCollector : btDbvt::ICollide {
    explicit TriggerLeafCollector(CandidateCollector& c) : collect(c) {}
    void Process(const btDbvtNode* leaf) override {
        // The leaf's data is cast straight to a collision object, so leaves of triggerTree_ must
        // hold btCollisionObject pointers, not broadphase proxies.
        collect.Consider(static_cast<const btCollisionObject*>(leaf->data));
    }
    CandidateCollector& collect;
};

// Records which parts of the two objects touch, seen from self.
struct PartRecorder : btCollisionWorld::ContactResultCallback {
    PartRecorder(const btCollisionObject* s, std::vector<std::pair<int, int>>& h) : self(s), hits(h) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper*, int, int i1) override {
        // Bullet also reports points of shapes that are near but still apart, with a positive
        // distance. Exactly 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand the two objects over in either order. If self comes second with i0 = 3
        // and i1 = 0, the hit is stored as (0, 3).
        const bool selfFirst = w0->getCollisionObject() == self;
        hits.emplace_back(selfFirst ? i0 : i1, selfFirst ? i1 : i0);
        return 0;
    }

    const btCollisionObject* self;
    std::vector<std::pair<int, int>>& hits;
};

}  // namespace

void PhysicsWorld::ProbeTriggers(btCollisionObject* self, bool selfIsTrigger, uint64_t selfOwner,
                                 std::vector<TriggerPair>& out) {
    btVector3 aabbMin, aabbMax;
    self->getCollisionShape()->getAabb(self->getWorldTransform(), aabbMin, aabbMax);
    probeCandidates_.clear();
    CandidateCollector collect(*this, self, selfIsTrigger, selfOwner, probeCandidates_);
    if (selfIsTrigger) {
        // A moving trigger can also meet solid objects, which the trigger tree does not serve, so
        // the whole broadphase is searched.
        broadphase_->aabbTest(aabbMin, aabbMax, collect);
    } else {
        // A solid mover meets only triggers: their own tree is far smaller than the world's.
        TriggerLeafCollector leaves(collect);
        triggerTree_.collideTV(triggerTree_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), leaves);
    }
    const btCollisionShape* selfShape = self->getCollisionShape();
    for (const btCollisionObject* other : probeCandidates_) {
        const btCollisionShape* otherShape = other->getCollisionShape();
        // Indexing creates the entry for a pair met for the first time; usedStep 0 marks one that
        // holds no result yet and forces the test below.
        TriggerProbe& probe = triggerProbes_[{self, other}];
        // Shapes are compared by address and poses by exact value, so even a tiny move repeats the
        // narrow phase.
        const bool same = probe.usedStep != 0 && probe.selfShape == selfShape && probe.otherShape == otherShape &&
                          probe.selfPose == self->getWorldTransform() && probe.otherPose == other->getWorldTransform();
        if (!same) {
            probe.selfShape = selfShape;
            probe.otherShape = otherShape;
            probe.selfPose = self->getWorldTransform();
            probe.otherPose = other->getWorldTransform();
            // PartRecorder only appends, so old hits must go first. An empty list is a result too:
            // a pair whose boxes overlap but whose shapes do not is not tested again while both
            // stand still.
            probe.hits.clear();
            PartRecorder record(self, probe.hits);
            world_->contactPairTest(self, const_cast<btCollisionObject*>(other), record);
        }
        // Stamped for reused results as well, so usedStep tells the last step in which the pair
        // was a candidate.
        probe.usedStep = probeStep_;
        // Hits are judged on every probe, even reused ones, so a change in collider flags or pair
        // rules takes effect without either object moving.
        for (const auto& [selfPart, otherPart] : probe.hits) JudgeTriggerHit(self, selfPart, other, otherPart, out);
    }
}

void PhysicsWorld::JudgeTriggerHit(const btCollisionObject* self, int selfPart, const btCollisionObject* other,
                                   int otherPart, std::vector<TriggerPair>& out) const {
    const int a = Resolve(self, selfPart);
    const int b = Resolve(other, otherPart);
    // A negative slot means the part has no collider to report; equal slots would pair a collider
    // with itself.
    if (a < 0 || b < 0 || a == b) return;
    const ColliderSlot& A = colliders_[a];
    const ColliderSlot& B = colliders_[b];
    if ((!A.trigger && !B.trigger) || !ColliderPairAllowed(a, b)) return;
    TriggerPair p;
    // Ordering by id makes the pair the same whichever side moved: A.id 7 and B.id 4 give {4, 7,
    // b, a}, with the slots swapped along with the ids.
    if (A.id < B.id) p = {A.id, B.id, a, b};
    else p = {B.id, A.id, b, a};
    // Only the last entry is compared, which folds the runs that several contact points of one
    // part pair produce: P, P, Q, P becomes P, Q, P.
    if (out.empty() || !(out.back() == p)) out.push_back(p);
}

}  // namespace sky::detail
