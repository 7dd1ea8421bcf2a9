#pragma once
// The Bullet side of PhysicsSystem. Only the physics module's own sources include
// this header; game code sees PhysicsSystem and the components.
#include <btBulletDynamicsCommon.h>

#include <array>
#include "platform/core/Compat.h"
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SameBits.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace sky {
class GameObject;
class Transform;
}

namespace sky::detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Gap pushed back from a surface after a sweep stops at it, so the next sweep starts
// clear of the 1 mm band in which Bullet reports contact.
constexpr float kBackoff = 0.002f;
constexpr int kStaticPollPhases = 4;

enum class OwnerKind : uint8_t { None, Body, Controller };
// Owner keys: colliders with the same non-zero key move as one and never meet each other.
constexpr uint64_t kBodyKey = 1ull << 62;
constexpr uint64_t kControllerKey = 2ull << 62;

constexpr float kFriction = 0.6f;

bool SameDesc(const ColliderShapeDesc& a, const ColliderShapeDesc& b);
inline int SafeLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

struct MeshStorage {
    std::vector<btScalar> vertices;  // scaled, x y z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

// An object near a query as it stood then: the same object, shape and pose give the same answer.
struct NearbyObject {
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform pose = btTransform::getIdentity();
    bool operator==(const NearbyObject& o) const { return object == o.object && shape == o.shape && pose == o.pose; }
};

// A controller's last downward sweep that stood it on walkable ground without moving it
// (a resting contact), and what was around it then (ControllerMotor.cpp).
struct RestingContact {
    bool valid = false;
    btVector3 at{0, 0, 0};  // where the sweep left the capsule
    float reached = 0;      // how far down it found the ground
    float cosLimit = 0;     // the slope limit it judged the ground with
    int slot = -1;          // the ground
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    float groundHeight = 0;
    uint64_t placement = 0;  // PhysicsWorld::placementChanges_ then
    std::vector<NearbyObject> near;
};

struct ColliderSlot {
    // Read for every collider every step: kept together at the front.
    Ref<Collider> collider;
    uint64_t version = 0;
    int layer = 0;
    bool live = false;
    bool placed = false;  // has its Bullet representation
    bool trigger = false;
    ColliderType type = ColliderType::Box;
    OwnerKind ownerKind = OwnerKind::None;
    bool needsRecover = false;  // controllers: push out of overlaps before the next move
    uint64_t id = 0;
    ColliderShapeDesc desc;
    Vec3 scale{1};
    int owner = -1;         // body slot, or the collider slot of the owning controller
    uint64_t ownerLookedUp = 0;  // OwnerLookupKey() when the owner was last looked up
    uint64_t ownerKey = 0;  // equal for colliders that move as one (never collide with each other)
    int memberBody = -1;    // body whose children or satellites list holds this slot
    int childIndex = -1;    // index in that body's compound; -1 for satellites and standalone
    bool shapeFailed = false;  // bad input: stays out of the world until its description changes
    btTransform relPose = btTransform::getIdentity();
    // Declared so that objects die before shapes and shapes before their triangles.
    std::unique_ptr<MeshStorage> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btConvexShape> sweepShape;  // controllers: the capsule grown by the skin
    std::unique_ptr<btCollisionObject> object;  // standalone object (static, trigger, controller)
    btDbvtNode* triggerLeaf = nullptr;          // a standalone trigger's leaf in triggerTree_
    float sweepRadius = 0, halfSegment = 0;     // controllers
    std::unique_ptr<RestingContact> rest;        // controllers
    int refusedStep = -1;                       // controllers: the wall a step attempt last failed at,
    btVector3 refusedAt{0, 0, 0};               // and where
};

struct BodySlot {
    Ref<Rigidbody> rb;
    uint64_t id = 0;
    bool live = false;
    bool dirty = true;
    bool inWorld = false;
    std::vector<int> children;    // solid colliders, in compound order
    std::vector<int> satellites;  // trigger colliders moving with the body
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    float mass = 1, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true, detect = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    int layer = 0;
    uint64_t version = 0;
    btTransform written = btTransform::getIdentity();  // pose last written to the transform
    btVector3 preVelocity{0, 0, 0};
};

struct QueryFilter {
    uint32_t layerMask = ~0u;
    bool triggers = true;
    bool operator==(const QueryFilter& o) const { return layerMask == o.layerMask && triggers == o.triggers; }
};

// One overlap test and its answer, kept while the same objects stand around it unchanged:
// a character standing still asks the same question every step.
struct OverlapMemo {
    bool valid = false;
    int shapeType = 0;
    btVector3 extentMin{0, 0, 0}, extentMax{0, 0, 0};  // the shape's box in its own space
    btScalar margin = 0;
    btTransform pose = btTransform::getIdentity();
    QueryFilter filter;
    uint64_t placement = 0;
    std::vector<NearbyObject> near;
    std::vector<int> found;  // collider slots, by collider id
};

// A trigger pair, lower collider id first.
struct TriggerPair {
    uint64_t idA = 0, idB = 0;
    int slotA = -1, slotB = -1;
    bool operator<(const TriggerPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const TriggerPair& o) const { return idA == o.idA && idB == o.idB; }
};

// Solid contact between two colliders this step, seen from A (the lower id).
struct ContactRecord {
    uint64_t idA = 0, idB = 0;
    int slotA = -1, slotB = -1;
    std::array<ContactPoint, Collision::kMaxContacts> contacts{};
    int count = 0;
    btVector3 impulseOnA{0, 0, 0};
    btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

// What the exact test of one mover against one candidate found, kept while neither side's
// pose or shape changes: the test is a pure function of those, so an unchanged pair is not
// tested again. Every change of placement, and a body's child moving within it, drops them all.
struct TriggerProbe {
    btTransform selfPose, otherPose;
    const btCollisionShape* selfShape = nullptr;
    const btCollisionShape* otherShape = nullptr;
    uint64_t usedStep = 0;
    std::vector<std::pair<int, int>> hits;  // (self's part, other's part) touching or overlapping
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(PhysicsSystem& owner);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- components
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Forget(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    // The simulated body of rb after pending work is flushed; null when it is not simulated.
    btRigidBody* BodyOf(const Rigidbody& rb);

    // ---- stepping
    void Step(float dt);
    void FlushPending();
    // Pushes transform and field changes to Bullet. The shape fields of static colliders
    // that did not move are read every kStaticPollPhases-th step only, unless `everything`.
    void SyncAll(bool everything = false);
    // A static collider's isTrigger or layer differs from what its slot was built with.
    bool FlagsChanged(const ColliderSlot& s) const;
    void SetUnloading(bool unloading) { unloading_ = unloading; }

    // ---- settings
    Vec3 gravity() const { return ToVec(world_->getGravity()); }
    void SetGravity(const Vec3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(uint64_t idA, uint64_t idB) const;

    // ---- queries (Queries.cpp)
    bool Raycast(const Vec3& origin, const Vec3& dir, RaycastHit& hit, float maxDistance, const QueryFilter& f);
    int RaycastAll(const Vec3& origin, const Vec3& dir, std::vector<RaycastHit>& out, float maxDistance,
                   const QueryFilter& f);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& dir, RaycastHit& hit, float maxDistance,
                    const QueryFilter& f);
    int Overlap(btConvexShape& shape, const btTransform& pose, std::vector<Collider*>& out, const QueryFilter& f);

    // ---- controllers (ControllerMotor.cpp)
    CollisionFlags MoveController(CharacterController& cc, const Vec3& motion);
    uint64_t controllerSweeps() const { return controllerSweeps_; }
    uint64_t controllerMoves() const { return controllerMoves_; }

    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

    // ---- used by the filters and callbacks
    // The collider slot behind a collision object (childIndex picks a compound child), or -1.
    int Resolve(const btCollisionObject* o, int childIndex) const;
    int ResolveRayShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const;
    bool SolidPairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool ColliderPairAllowed(int slotA, int slotB) const;
    bool QueryCandidate(const btCollisionObject* o, const QueryFilter& f) const;
    bool QueryColliderPasses(int slot, const QueryFilter& f) const;
    bool ObstacleCandidate(int self, const btCollisionObject* o) const;
    bool ObstacleCollider(int self, int slot) const;
    bool TriggerCandidate(const btCollisionObject* self, bool selfIsTrigger, uint64_t selfOwner,
                          const btCollisionObject* other) const;
    const ColliderSlot& slot(int i) const { return colliders_[static_cast<size_t>(i)]; }

private:
    friend class ControllerMotor;

    // Slots and their Bullet representation (PhysicsWorld.cpp)
    int AllocCollider();
    void ReleaseCollider(int idx);
    void SyncCollider(int idx, bool force, bool checkShape = true);
    // A collider whose moves came through the moved list: only its shape fields, and its
    // flags when `flags` (some isTrigger or layer changed somewhere), can differ from its slot.
    void PollShape(int idx, bool flags);
    void SyncBody(int b);
    void ApplyPose(int b);  // the body's transform to Bullet
    std::pair<OwnerKind, int> ResolveOwner(Collider& c) const;
    // Changes whenever ResolveOwner might answer otherwise: a parent or component changed
    // anywhere, or a body or controller (un)registered. Both counts only grow.
    uint64_t OwnerLookupKey() const { return GameObject::StructureChanges() + ownersChanged_; }
    void Detach(int idx);
    void Attach(int idx);
    void UpdatePose(int idx);
    // Keeps a standalone trigger's leaf in triggerTree_ around its shape where it stands.
    void PlaceTriggerLeaf(int idx);
    btTransform WorldPose(int idx) const;
    btTransform RelativePose(int idx) const;
    void RebuildBody(int b);
    void RebuildDirtyBodies();
    void MarkDirty(int b);
    void Relink(GameObject& root);
    void Readd(int idx);
    void RefilterLayers();
    void WriteBack();

    // Shapes (Shapes.cpp)
    void BuildShape(int idx, const Collider& c);

    // Messages (Contacts.cpp)
    void CollectTriggerPairs(std::vector<TriggerPair>& out);
    // TriggerProbes.cpp
    void ProbeTriggers(btCollisionObject* self, bool selfIsTrigger, uint64_t selfOwner, std::vector<TriggerPair>& out);
    void JudgeTriggerHit(const btCollisionObject* self, int selfPart, const btCollisionObject* other, int otherPart,
                         std::vector<TriggerPair>& out) const;
    // Placement changed (a freed object or shape may come back at the same address), or a
    // compound's child moved, which its pose and shape pointer do not show: nothing kept
    // about what stood where can be trusted.
    void PlacementChanged() {
        triggerProbes_.clear();
        ++placementChanges_;
    }
    // The objects whose broadphase boxes touch [mn, mx], sorted by address: only the
    // obstacles of controller slot `obstaclesOf`, or all of them for -1 (Queries.cpp).
    void NearbyObjects(const btVector3& mn, const btVector3& mx, int obstaclesOf, std::vector<NearbyObject>& out) const;
    void CollectContacts(std::vector<ContactRecord>& out);
    void SendMessages();
    void ExitPairsOf(int idx);
    void FlushLateExits();
    GameObject* OwnerObject(int idx) const;
    btVector3 SlotVelocity(int idx, bool preStep) const;

    PhysicsSystem& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;

    std::vector<ColliderSlot> colliders_;
    std::vector<int> freeColliders_;
    std::vector<BodySlot> bodies_;
    std::vector<int> freeBodies_;
    std::vector<Transform*> movedTransforms_;  // taken from the world each SyncAll
    std::unordered_multimap<const Transform*, int> slotsByTransform_;  // registered colliders by their transform
    std::vector<int> movers_;  // standalone objects that move with a body or controller, from SyncAll
    uint64_t pollPhase_ = 0;
    uint64_t ownersChanged_ = 0;
    uint64_t seenFlagChanges_ = ~0ull;  // isTrigger and layer changes counted at the last SyncAll
    std::vector<int> pendingColliders_;
    std::vector<int> pendingBodies_;
    std::vector<int> dirtyBodies_;
    struct Grave {
        std::unique_ptr<MeshStorage> mesh;
        std::unique_ptr<btCollisionShape> shape;
    };
    std::vector<Grave> graveyard_;  // shapes a compound may still point at until it is rebuilt

    std::array<uint32_t, 32> layerCollide_{};
    uint32_t refilterLayers_ = 0;
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
            return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };
    std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> ignored_;
    std::unordered_map<uint64_t, int> ignoreCounts_;

    struct ObjectPairHash {
        size_t operator()(const std::pair<const btCollisionObject*, const btCollisionObject*>& p) const {
            return std::hash<const void*>()(p.first) * 31 ^ std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<std::pair<const btCollisionObject*, const btCollisionObject*>, TriggerProbe, ObjectPairHash>
        triggerProbes_;
    uint64_t probeStep_ = 0;
    uint64_t placementChanges_ = 0;
    std::vector<const btCollisionObject*> probeCandidates_;
    // The standalone triggers on their own: all that a solid mover can report meeting.
    btDbvt triggerTree_;
    std::array<OverlapMemo, 4> overlapMemos_;
    size_t nextOverlapMemo_ = 0;
    std::vector<NearbyObject> queryNear_;  // scratch of the overlap memo and of the resting check
    std::vector<TriggerPair> triggerPairs_, scratchPairs_;
    std::vector<ContactRecord> contacts_;
    std::vector<std::pair<uint64_t, uint64_t>> touching_, scratchTouching_;
    struct Message {
        int kind = 0;  // MessageKind in Contacts.cpp
        Ref<Collider> a, b;
        Ref<GameObject> ownerA, ownerB;
        int record = -1;  // contacts_ index of a collision
    };
    void Deliver(const Message& m);
    void DeliverTrigger(const Message& m);
    void DeliverCollision(const Message& m);
    Message MakeMessage(int kind, int slotA, int slotB, int record) const;
    std::vector<Message> messages_, lateExits_;
    bool dispatching_ = false;
    bool unloading_ = false;
    uint64_t controllerSweeps_ = 0;
    uint64_t controllerMoves_ = 0;
};

}  // namespace sky::detail
