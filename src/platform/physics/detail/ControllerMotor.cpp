// CharacterController::Move: collide-and-slide of a skin-grown capsule with swept
// tests that allow no penetration, so the real capsule never enters anything.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky::detail {
namespace {

// Normals this close to horizontal count as a side contact.
constexpr float kFlagEpsilon = 0.05f;
constexpr int kSlideIterations = 4;
// The face-probe ray: past a box's rounded edge (its 4 cm margin), and tall enough for
// slopes up to about 70 degrees.
constexpr float kProbeInset = 0.05f;
constexpr float kProbeHeight = 0.15f;
// A capsule standing within this of where its last resting sweep left it is still there:
// the sweep would only push it back by a hair (its contact normal is never quite upright).
constexpr float kRestTolerance = 1e-5f;

struct ObstacleSweep : btCollisionWorld::ConvexResultCallback {
    ObstacleSweep(const PhysicsWorld& w, int s) : world(w), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.ObstacleCandidate(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int s = world.ResolveRayShape(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (s < 0 || !world.ObstacleCollider(self, s)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        slot = s;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    const PhysicsWorld& world;
    int self;
    int slot = -1;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// The nearest hit of a short ray on one given collider.
struct FaceRay : btCollisionWorld::RayResultCallback {
    FaceRay(const PhysicsWorld& w, int s) : world(w), target(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int b = o->getUserIndex2();
        return b >= 0 ? world.slot(target).memberBody == b : o->getUserIndex() == target;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (world.ResolveRayShape(r.m_collisionObject, r.m_localShapeInfo) != target) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const PhysicsWorld& world;
    int target;
    btVector3 normal{0, 0, 0};
};

// Deepest overlap of the grown capsule, for pushing out of geometry.
struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    OverlapProbe(const PhysicsWorld& w, int s, const btCollisionObject* p) : world(w), self(s), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.ObstacleCandidate(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        const bool probeFirst = w0->getCollisionObject() == probe;
        const int s = world.Resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                    probeFirst ? i1 : i0);
        if (s < 0 || !world.ObstacleCollider(self, s)) return 0;
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            // The normal points from body 1 towards body 0.
            push = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const PhysicsWorld& world;
    int self;
    const btCollisionObject* probe;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
};

}  // namespace

class ControllerMotor {
public:
    struct Touch {
        int slot;
        btVector3 point, normal, dir;
    };
    struct State {
        btVector3 pos{0, 0, 0};
        uint32_t flags = 0;
        bool grounded = false;  // stands on a walkable surface
        float groundHeight = 0;  // of that surface
        bool stuck = false;     // a sweep could not start: overlapping something
        int wall = -1;          // the first collider that cut the sideways motion short
        std::array<Touch, 8> touches{};
        int touchCount = 0;
    };

    ControllerMotor(PhysicsWorld& w, int self, const CharacterController& cc) : w_(w), self_(self) {
        const ColliderSlot& s = w.colliders_[self];
        shape_ = s.sweepShape.get();
        radius_ = s.sweepRadius;
        halfSegment_ = s.halfSegment;
        stepOffset_ = std::isfinite(cc.stepOffset) ? std::max(0.0f, cc.stepOffset) : 0.0f;
        const float limit = std::isfinite(cc.slopeLimit) ? std::clamp(cc.slopeLimit, 0.0f, 90.0f) : 45.0f;
        cosLimit_ = std::cos(limit * math::kDeg2Rad) - 1e-4f;
    }

    State Run(const btVector3& start, const btVector3& motion, bool wasGrounded) {
        State s;
        s.pos = start;
        const float vert = motion.y();
        const btVector3 horiz(motion.x(), 0, motion.z());
        if (vert > 0) Vertical(s, vert);
        bool stepped = false;
        if (horiz.length2() > 1e-12f) {
            State plain = s;
            const bool blocked = Side(plain, horiz);
            // Blocked on the ground: try again raised by the step offset, and keep that
            // only if it got further and ended on walkable ground no higher than a step.
            // A step refused by this wall right here would be refused again: a character
            // pressing into a wall retries only once it has slid a little way along it.
            bool tryStep = blocked && wasGrounded && vert <= 0 && stepOffset_ > 0;
            ColliderSlot& me = w_.colliders_[self_];
            if (tryStep && plain.wall == me.refusedStep &&
                (start - me.refusedAt).length2() < 0.25f * radius_ * radius_)
                tryStep = false;
            if (tryStep) {
                me.refusedStep = plain.wall;
                me.refusedAt = start;
                const float ground = start.y() - halfSegment_ - radius_;
                State up = s;
                const float raised = Vertical(up, stepOffset_);
                if (raised > 1e-4f) {
                    Side(up, horiz);
                    Down(up, raised + std::max(-vert, 0.0f), 0);
                    const btVector3 dir = horiz.normalized();
                    if (up.grounded && up.groundHeight - ground <= stepOffset_ + 1e-3f &&
                        (up.pos - start).dot(dir) > (plain.pos - start).dot(dir) + 1e-4f) {
                        s = up;
                        stepped = true;
                        me.refusedStep = -1;
                    }
                }
            }
            if (!stepped) s = plain;
        }
        if (!stepped) {
            // Nothing but a fall or a snap to the ground: a character that may be standing still.
            standing_ = horiz.length2() <= 1e-12f && vert <= 0;
            Down(s, std::max(-vert, 0.0f), wasGrounded && vert <= 0 ? stepOffset_ : 0.0f);
            standing_ = false;
        }
        return s;
    }

    // Pushes the grown capsule out of whatever it overlaps.
    void Recover(btVector3& pos) {
        btCollisionObject probe;
        probe.setCollisionShape(shape_);
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            OverlapProbe cb(w_, self_, &probe);
            w_.world_->contactTest(&probe, cb);
            if (cb.deepest > -1e-4f || cb.push.length2() < 1e-12f) return;
            pos += cb.push.normalized() * (-cb.deepest + kBackoff);
        }
    }

private:
    struct Hit {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0}, point{0, 0, 0};
        int slot = -1;
    };

    Hit Sweep(State& s, const btVector3& from, const btVector3& to) {
        Hit h;
        const btVector3 motion = to - from;
        if (motion.length2() < 1e-14f) return h;
        ObstacleSweep cb(w_, self_);
        w_.world_->convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb, 0);
        ++w_.controllerSweeps_;
        if (cb.slot < 0) return h;
        h.hit = true;
        h.fraction = std::clamp(cb.m_closestHitFraction, btScalar(0), btScalar(1));
        h.normal = cb.normal.length2() > 1e-12f ? cb.normal.normalized() : -motion.normalized();
        if (h.normal.dot(motion) > 0) h.normal = -h.normal;
        h.point = cb.point;
        h.slot = cb.slot;
        if (h.fraction <= 0) s.stuck = true;
        return h;
    }

    bool Walkable(const btVector3& n) const { return n.y() >= cosLimit_; }

    struct Surface {
        bool walkable = false;
        float height = 0;  // of the face that would be stood on
    };

    // Whether the face under a contact can be stood on, and how high it is. A capsule
    // meeting the edge of a step touches its rounding, whose tilted normal says nothing
    // about the top beyond: a short vertical ray just past the contact reads the face.
    Surface SurfaceAt(const Hit& h) {
        if (Walkable(h.normal)) return {true, h.point.y()};
        const btVector3 flat(h.normal.x(), 0, h.normal.z());
        if (h.normal.y() <= kFlagEpsilon || flat.length2() < 1e-8f) return {false, h.point.y()};
        const btVector3 top = h.point - flat.normalized() * kProbeInset + btVector3(0, kProbeHeight, 0);
        const btVector3 bottom = top - btVector3(0, 2 * kProbeHeight, 0);
        FaceRay ray(w_, h.slot);
        w_.world_->rayTest(top, bottom, ray);
        if (!ray.hasHit() || !Walkable(ray.normal.normalized())) return {false, h.point.y()};
        return {true, top.lerp(bottom, ray.m_closestHitFraction).y()};
    }

    void Note(State& s, const Hit& h, const btVector3& dir) {
        if (h.normal.y() > kFlagEpsilon) s.flags |= static_cast<uint32_t>(CollisionFlags::Below);
        else if (h.normal.y() < -kFlagEpsilon) s.flags |= static_cast<uint32_t>(CollisionFlags::Above);
        else s.flags |= static_cast<uint32_t>(CollisionFlags::Sides);
        for (int i = 0; i < s.touchCount; ++i)
            if (s.touches[static_cast<size_t>(i)].slot == h.slot) return;
        if (s.touchCount < static_cast<int>(s.touches.size()))
            s.touches[static_cast<size_t>(s.touchCount++)] = {h.slot, h.point, h.normal, dir.normalized()};
    }

    // Straight up or down until something is in the way; returns the distance covered.
    float Vertical(State& s, float dy) {
        const btVector3 before = s.pos;
        const btVector3 to = s.pos + btVector3(0, dy, 0);
        Hit h = Sweep(s, s.pos, to);
        if (!h.hit) {
            s.pos = to;
            return std::fabs(dy);
        }
        s.pos = s.pos.lerp(to, h.fraction) + h.normal * kBackoff;
        Note(s, h, to - before);
        return std::max(0.0f, std::fabs(s.pos.y() - before.y()));
    }

    // Horizontal collide-and-slide. Walkable slopes low enough to step onto are climbed
    // along their plane; everything else is a vertical wall. Returns whether a wall cut
    // the motion short.
    bool Side(State& s, const btVector3& motion) {
        const float groundY = s.pos.y() - halfSegment_ - radius_;
        btVector3 remaining = motion, previous(0, 0, 0);
        bool blocked = false;
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-10f; ++i) {
            Hit h = Sweep(s, s.pos, s.pos + remaining);
            if (!h.hit) {
                s.pos += remaining;
                break;
            }
            s.pos += remaining * h.fraction + h.normal * kBackoff;
            Note(s, h, remaining);
            bool climbable = h.normal.y() > kFlagEpsilon && h.point.y() - groundY <= stepOffset_ + 1e-3f;
            if (climbable) {
                const Surface face = SurfaceAt(h);
                climbable = face.walkable && face.height - groundY <= stepOffset_ + 1e-3f;
            }
            btVector3 plane = h.normal;
            if (!climbable) {
                if (!blocked) s.wall = h.slot;
                blocked = true;
                const btVector3 flat(h.normal.x(), 0, h.normal.z());
                if (flat.length2() > 1e-6f) plane = flat.normalized();
            }
            remaining *= (1 - h.fraction);
            remaining -= plane * remaining.dot(plane);
            // In a corner, slide along the crease of the two planes instead of back into the first.
            if (i > 0 && remaining.dot(previous) < -1e-7f) {
                btVector3 crease = previous.cross(plane);
                if (crease.length2() > 1e-10f) {
                    crease.normalize();
                    remaining = crease * remaining.dot(crease);
                } else {
                    remaining.setZero();
                }
            }
            previous = plane;
        }
        return blocked;
    }

    // The box a resting capsule's ground sweep would pass through, a little grown: anything
    // that could stop the sweep short of that ground, or start it in contact, touches it.
    void RestRegion(const RestingContact& r, btVector3& mn, btVector3& mx) const {
        shape_->getAabb(btTransform(btQuaternion::getIdentity(), r.at), mn, mx);
        const btVector3 grow(1e-3f, 1e-3f, 1e-3f);
        mn -= grow + btVector3(0, r.reached + 2 * kBackoff, 0);
        mx += grow;
    }

    // Standing where the last resting sweep left it, on the same ground, with nothing near
    // moved, added or removed: that sweep's answer, without moving.
    bool StillResting(State& s, float total) {
        const RestingContact* r = w_.colliders_[self_].rest.get();
        if (!r || !r->valid || s.touchCount > 0 || s.flags != 0 || r->placement != w_.placementChanges_ ||
            r->cosLimit != cosLimit_ || total < r->reached + kBackoff ||
            (s.pos - r->at).length2() > kRestTolerance * kRestTolerance)
            return false;
        btVector3 mn, mx;
        RestRegion(*r, mn, mx);
        w_.NearbyObjects(mn, mx, self_, w_.queryNear_);
        if (w_.queryNear_ != r->near) return false;
        Hit h;
        h.hit = true;
        h.normal = r->normal;
        h.point = r->point;
        h.slot = r->slot;
        Note(s, h, btVector3(0, -1, 0));
        s.grounded = true;
        s.groundHeight = r->groundHeight;
        return true;
    }

    // Keeps a sweep that stood the capsule on walkable ground where it already was.
    void RememberRest(const State& s, const btVector3& from, float reached, const Hit& h) {
        ColliderSlot& me = w_.colliders_[self_];
        if (!me.rest) me.rest = std::make_unique<RestingContact>();
        RestingContact& r = *me.rest;
        r.valid = (s.pos - from).length2() <= kRestTolerance * kRestTolerance && !s.stuck;
        if (!r.valid) return;
        r.at = s.pos;
        r.reached = reached;
        r.cosLimit = cosLimit_;
        r.slot = h.slot;
        r.point = h.point;
        r.normal = h.normal;
        r.groundHeight = s.groundHeight;
        r.placement = w_.placementChanges_;
        btVector3 mn, mx;
        RestRegion(r, mn, mx);
        w_.NearbyObjects(mn, mx, self_, r.near);
    }

    // Falls by `fall`; within a further `snap` it follows walkable ground down. Steep
    // surfaces are slid down rather than stood on.
    void Down(State& s, float fall, float snap) {
        const float total = fall + snap;
        if (!(total > 0)) return;
        if (standing_ && StillResting(s, total)) return;
        const bool alone = standing_ && s.touchCount == 0 && s.flags == 0;  // nothing else met in this move
        const btVector3 from = s.pos;
        const btVector3 down(0, -1, 0);
        Hit h = Sweep(s, s.pos, s.pos + down * total);
        if (!h.hit) {
            s.pos += down * fall;
            return;
        }
        const float reached = total * h.fraction;
        const Surface face = SurfaceAt(h);
        if (reached > fall && !face.walkable) {
            s.pos += down * fall;
            return;
        }
        s.pos += down * reached + h.normal * kBackoff;
        Note(s, h, down);
        if (face.walkable) {
            s.grounded = true;
            s.groundHeight = face.height;
            if (alone) RememberRest(s, from, reached, h);
            return;
        }
        btVector3 remaining = down * std::max(fall - reached, 0.0f);
        btVector3 plane = h.normal;
        for (int i = 0; i < kSlideIterations; ++i) {
            remaining -= plane * remaining.dot(plane);
            if (remaining.length2() < 1e-10f) break;
            Hit g = Sweep(s, s.pos, s.pos + remaining);
            if (!g.hit) {
                s.pos += remaining;
                break;
            }
            s.pos += remaining * g.fraction + g.normal * kBackoff;
            Note(s, g, remaining);
            if (const Surface f = SurfaceAt(g); f.walkable) {
                s.grounded = true;
                s.groundHeight = f.height;
                break;
            }
            remaining *= (1 - g.fraction);
            plane = g.normal;
        }
    }

    PhysicsWorld& w_;
    int self_;
    bool standing_ = false;  // the Down under way is the whole move
    btConvexShape* shape_ = nullptr;
    float radius_ = 0, halfSegment_ = 0, stepOffset_ = 0, cosLimit_ = 0;
};

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vec3& motion) {
    ++controllerMoves_;
    FlushPending();
    const int idx = cc.slot_;
    if (idx < 0) return CollisionFlags::None;
    SyncCollider(idx, false);  // notices a teleport or changed dimensions
    ColliderSlot& slot = colliders_[idx];
    if (!slot.placed || !slot.sweepShape) return CollisionFlags::None;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Error("CharacterController: недопустимое смещение в Move, движение пропущено");
        return CollisionFlags::None;
    }
    if (glm::length(motion) < cc.minMoveDistance) {
        cc.flags_ = CollisionFlags::None;
        cc.isGrounded_ = false;
        cc.velocity_ = Vec3(0);
        return CollisionFlags::None;
    }

    ControllerMotor motor(*this, idx, cc);
    const btVector3 start = WorldPose(idx).getOrigin();
    btVector3 from = start;
    if (slot.needsRecover) {
        motor.Recover(from);
        slot.needsRecover = false;
    }
    ControllerMotor::State s = motor.Run(from, ToBt(motion), cc.isGrounded_);
    colliders_[idx].needsRecover = s.stuck;

    Transform& t = cc.transform();
    const Vec3 delta = ToVec(s.pos - start);
    // Standing still leaves the transform, and with it everything that follows its moves, alone.
    if (delta != Vec3(0) || s.pos != start) {
        t.SetPosition(t.position() + delta);
        ColliderSlot& after = colliders_[idx];
        after.version = t.version();
        after.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), s.pos));
        world_->updateSingleAabb(after.object.get());
    }

    cc.flags_ = static_cast<CollisionFlags>(s.flags);
    cc.isGrounded_ = HasFlag(cc.flags_, CollisionFlags::Below);
    const float dt = cc.world().time.stepDt();
    cc.velocity_ = dt > 0 ? delta / dt : Vec3(0);

    if (cc.OnControllerColliderHit.Count() > 0 && s.touchCount > 0) {
        std::array<ControllerColliderHit, 8> hits;
        const float length = glm::length(motion);
        for (int i = 0; i < s.touchCount; ++i) {
            const auto& touch = s.touches[static_cast<size_t>(i)];
            ControllerColliderHit& hit = hits[static_cast<size_t>(i)];
            hit.controller = Ref<CharacterController>(&cc);
            hit.hitCollider = colliders_[touch.slot].collider;
            hit.point = ToVec(touch.point);
            hit.normal = ToVec(touch.normal);
            hit.moveDirection = ToVec(touch.dir);
            hit.moveLength = length;
        }
        Ref<CharacterController> self(&cc);
        for (int i = 0; i < s.touchCount && self; ++i) self->OnControllerColliderHit.Invoke(hits[static_cast<size_t>(i)]);
    }
    return cc.flags_;
}

}  // namespace sky::detail
