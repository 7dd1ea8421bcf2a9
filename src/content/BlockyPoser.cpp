/*
 * Computes the character's joint rotations by formula from the animator's state and the clock,
 * with no keyframes. LateUpdate gathers the animator's parameters into one input, PoseForState
 * picks a pose function by state name, Lerp fades over from the previous state, and Apply writes
 * the result to the joints and the root. The pose functions keep nothing between frames; the
 * stride phase is the only motion value carried over, beside the caches that let Apply skip
 * unchanged transforms. Awake has to run before the first Apply, because the root is placed
 * relative to the position recorded there.
 */
#include "content/BlockyPoser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/SameBits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/World.h"

namespace sky::content {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Takes its phase in whole turns, not radians: 0.25 gives 1 and 0.75 gives -1.
float Wave(float phase) { return std::sin(kTau * phase); }
// Eases in and out with zero slope at both ends; 0.25 gives about 0.16. Input outside 0..1 is held
// at the ends.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Turns a forward angle into the negative X the joints expect. The sideways angle goes through
// unchanged, so callers pass a negative one to move a left limb outwards.
Vec3 Swing(float forwards, float out = 0) { return Vec3(-forwards, 0, out); }

BlockyPose Walk(const BlockyPoseInput& in) {
    const float run = std::clamp(in.speedVariation, 0.0f, 1.0f);
    const float legs = 28 + 32 * run, arms = 22 + 43 * run;
    // One sine drives all four limbs, each arm against the leg on its side. At phase 0.25 and
    // walking speed the left leg is 28 degrees forwards while the left arm is 22 degrees back.
    const float s = Wave(in.stridePhase);
    BlockyPose p;
    p.legL = Swing(legs * s);
    p.legR = Swing(-legs * s);
    p.armL = Swing(-arms * s, -4 - 6 * run);
    p.armR = Swing(arms * s, 4 + 6 * run);
    // Two bounces a stride: the body is highest as the legs pass each other.
    p.lift = std::abs(std::cos(kTau * in.stridePhase)) * (0.03f + 0.07f * run);
    p.lean = 3 + 11 * run;
    // Takes back half of the lean so the face stays nearer level: 14 degrees at a full run gives
    // the head -7.
    p.head = Vec3(-p.lean * 0.5f, 0, 0);
    return p;
}

// Five standing poses, blended by "IdleVariation": still, looking around, a stretch,
// a tapping foot, and a sway from side to side. Each breathes.
BlockyPose Idle(const BlockyPoseInput& in) {
    const float t = static_cast<float>(in.time);
    const float breath = Wave(t / 3.0f);
    BlockyPose variants[5];
    // Every variant starts with the breathing; the lines below replace single joints, so variants
    // 2 and 3 set their own arms but keep the breathing lift.
    for (auto& v : variants) {
        v.lift = 0.008f * breath;
        v.armL = Swing(0, -3 - 2 * breath);
        v.armR = Swing(0, 3 + 2 * breath);
    }
    variants[1].head = Vec3(0, 35 * Wave(t / 4.0f), 0);
    variants[2].armL = Swing(0, -150 - 10 * breath);
    variants[2].armR = Swing(0, 150 + 10 * breath);
    variants[2].head = Vec3(-15, 0, 0);
    // Cutting off the negative half of the wave rests the foot on the ground for half of each tap.
    variants[3].legR = Swing(12 * std::max(0.0f, Wave(t * 1.5f)));
    variants[3].armL = Swing(0, -12);
    variants[3].armR = Swing(0, 12);
    variants[4].body = Vec3(0, 0, 7 * Wave(t / 2.5f));
    variants[4].head = Vec3(0, 0, -5 * Wave(t / 2.5f));
    const float x = std::clamp(in.idleVariation, 0.0f, 1.0f) * 4.0f;
    // The cap at 3 keeps i + 1 inside the array: a variation of 1 gives x = 4, blended fully to
    // the last pose. A variation of 0.6 gives x = 2.4, which is 40% of the way from the stretch to
    // the tapping foot.
    const int i = std::min(3, static_cast<int>(x));
    return BlockyPose::Lerp(variants[i], variants[i + 1], x - static_cast<float>(i));
}

BlockyPose Jump(const BlockyPoseInput& in) {
    // A push off the ground into a reach upwards.
    const float u = Smooth(in.cyclePhase);
    BlockyPose p;
    p.armL = Swing(40 + 110 * u, -15);
    p.armR = Swing(40 + 110 * u, 15);
    p.legL = Swing(35 * u);
    p.legR = Swing(-15 * u);
    p.head = Vec3(-10 * u, 0, 0);
    return p;
}

BlockyPose InAir(const BlockyPoseInput& in) {
    // Arms out for balance, legs in a leap; pedalling when steered.
    const float t = static_cast<float>(in.time);
    const float flap = Wave(t * 2.0f);
    BlockyPose p;
    p.armL = Swing(20, -75 - 10 * flap);
    p.armR = Swing(20, 75 + 10 * flap);
    // Added to the left leg and taken from the right, so the legs scissor instead of swinging
    // together.
    const float kick = in.inAirMove ? 30 * Wave(t * 1.6f) : 0;
    p.legL = Swing(30 + kick);
    p.legR = Swing(-20 - kick);
    p.head = Vec3(8, 0, 0);
    return p;
}

BlockyPose Fall(const BlockyPoseInput& in) {
    const float t = static_cast<float>(in.time);
    BlockyPose p;
    p.armL = Swing(0, -150 + 25 * Wave(t * 3.0f));
    // The half-turn offset flips the wave's sign, so both arms roll the same way: as one rises the
    // other drops.
    p.armR = Swing(0, 150 - 25 * Wave(t * 3.0f + 0.5f));
    p.legL = Swing(20 * Wave(t * 2.5f), -10);
    p.legR = Swing(-20 * Wave(t * 2.5f), 10);
    p.head = Vec3(20, 0, 0);
    return p;
}

BlockyPose Land(const BlockyPoseInput& in) {
    // A squash that springs back up.
    const float k = 1 - Smooth(in.cyclePhase);
    BlockyPose p;
    p.lift = -0.14f * k;
    p.lean = 14 * k;
    p.legL = Swing(30 * k, -6 * k);
    p.legR = Swing(30 * k, 6 * k);
    p.armL = Swing(45 * k, -25 * k);
    p.armR = Swing(45 * k, 25 * k);
    return p;
}

BlockyPose PowerJump(const BlockyPoseInput& in) {
    // One somersault, tucked.
    const float u = Smooth(in.cyclePhase);
    // Zero at both ends and 1 halfway round, so the legs are straight at take-off and landing and
    // tightest when upside down.
    const float tuck = std::sin(std::numbers::pi_v<float> * u);
    BlockyPose p;
    p.flip = 360 * u;
    p.legL = Swing(85 * tuck);
    p.legR = Swing(85 * tuck);
    p.armL = Swing(70 + 60 * tuck, -10);
    p.armR = Swing(70 + 60 * tuck, 10);
    return p;
}

BlockyPose WinJump(const BlockyPoseInput& in) {
    const float t = static_cast<float>(in.time);
    BlockyPose p;
    p.armL = Swing(10, -145 + 10 * Wave(t * 3.0f));
    p.armR = Swing(10, 145 - 10 * Wave(t * 3.0f));
    p.legL = Swing(25 * Wave(t * 2.0f));
    p.legR = Swing(-25 * Wave(t * 2.0f));
    p.head = Vec3(-20, 0, 0);
    return p;
}

BlockyPose Hit(const BlockyPoseInput& in) {
    // A punch with the right, then the left.
    const float jab = std::max(0.0f, Wave(in.cyclePhase));
    // The wave's negative half drives the left arm, so the punches never overlap: phase 0.25 is
    // the full right, 0.75 the full left, with the body turned 20 degrees either way.
    const float cross = std::max(0.0f, -Wave(in.cyclePhase));
    BlockyPose p;
    p.armR = Swing(20 + 70 * jab, 10);
    p.armL = Swing(20 + 70 * cross, -10);
    p.legL = Swing(15);
    p.legR = Swing(-15);
    p.lean = 6;
    p.body = Vec3(0, 20 * (jab - cross), 0);
    return p;
}

}  // namespace

BlockyPose BlockyPose::Lerp(const BlockyPose& a, const BlockyPose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    BlockyPose p;
    p.legL = glm::mix(a.legL, b.legL, t);
    p.legR = glm::mix(a.legR, b.legR, t);
    p.armL = glm::mix(a.armL, b.armL, t);
    p.armR = glm::mix(a.armR, b.armR, t);
    p.body = glm::mix(a.body, b.body, t);
    p.head = glm::mix(a.head, b.head, t);
    p.lift = a.lift + (b.lift - a.lift) * t;
    p.lean = a.lean + (b.lean - a.lean) * t;
    // A finished somersault is the same as none: blend from the nearest turn.
    float fa = std::fmod(a.flip, 360.0f), fb = std::fmod(b.flip, 360.0f);
    // Moves one end back a full turn when they are over half a turn apart. Fading from 350 to 0
    // therefore runs from -10 to 0 instead of unwinding the whole somersault.
    if (fa - fb > 180) fa -= 360;
    if (fb - fa > 180) fb -= 360;
    p.flip = fa + (fb - fa) * t;
    return p;
}

BlockyPose PoseForState(std::string_view state, const BlockyPoseInput& in) {
    if (state == "Idle") return Idle(in);
    if (state == "Locomotion") return Walk(in);
    if (state == "Jump") return Jump(in);
    if (state == "InAir") return InAir(in);
    if (state == "Fall") return Fall(in);
    if (state == "Land") return Land(in);
    if (state == "PowerJump") return PowerJump(in);
    if (state == "WinJump") return WinJump(in);
    if (state == "Hit" || state == "Attack") return Hit(in);
    return {};
}

void BlockyPoser::Awake() {
    if (Transform* b = body.Get()) bodyRest_ = b->localPosition();
    // Apply offsets from this fixed position, not from the current one, so lift and flip shifts do
    // not add up frame after frame.
    rootRest_ = transform().localPosition();
}

void BlockyPoser::LateUpdate() {
    Animator* a = animator.Get();
    if (!a) return;
    BlockyPoseInput in;
    static const AnimatorParameterKey kSpeedVariation("SpeedVariation"), kIdleVariation("IdleVariation"),
        kInAirMove("isInAirMove");
    in.speedVariation = a->GetFloat(kSpeedVariation);
    in.idleVariation = a->GetFloat(kIdleVariation);
    in.inAirMove = a->GetBool(kInAirMove);
    in.time = world().time.time;
    // The stride keeps its own phase, so speeding up never jumps the legs.
    const float cycle = walkCycleSeconds + (runCycleSeconds - walkCycleSeconds) * std::clamp(in.speedVariation, 0.0f, 1.0f);
    // At half speed variation a cycle lasts 0.8 s, so a 0.016 s frame adds 0.02. A zero or
    // negative cycle length freezes the stride instead of dividing by it.
    if (cycle > 0) stridePhase = std::fmod(stridePhase + world().time.dt() / cycle, 1.0f);
    in.stridePhase = stridePhase;
    in.cyclePhase = a->cyclePhase();
    BlockyPose target = PoseForState(a->currentStateName(), in);
    if (a->IsInTransition()) {
        BlockyPoseInput from = in;
        // The outgoing state needs its own progress; the remaining inputs, stride included, are
        // shared by both poses.
        from.cyclePhase = a->previousCyclePhase();
        target = BlockyPose::Lerp(PoseForState(a->previousStateName(), from), target, a->transitionWeight());
    }
    pose = target;
    Apply(pose);
}

void BlockyPoser::PoseJoint(Transform* joint, const Vec3& degrees, PosedJoint& last) {
    if (!joint) return;
    // New angles are recomputed and written; unchanged ones are written again from the cache only
    // if the transform no longer holds what was set.
    if (!last.valid || !SameBits(degrees, last.degrees)) {
        last.valid = true;
        last.degrees = degrees;
        last.euler = math::Euler(degrees);
    } else if (SameBits(joint->localRotation(), last.rotation)) {
        return;
    }
    joint->SetLocalRotation(last.euler);
    // Read back from the transform instead of copying the value set, so the next comparison is
    // against what it really stores.
    last.rotation = joint->localRotation();
}

void BlockyPoser::Apply(const BlockyPose& p) {
    // Each joint must keep its own cache slot, or one joint's angles would be compared with
    // another's.
    PoseJoint(legL.Get(), p.legL, posed_[0]);
    PoseJoint(legR.Get(), p.legR, posed_[1]);
    PoseJoint(armL.Get(), p.armL, posed_[2]);
    PoseJoint(armR.Get(), p.armR, posed_[3]);
    PoseJoint(body.Get(), p.body, posed_[4]);
    PoseJoint(head.Get(), p.head, posed_[5]);
    // Lean about the feet, then the somersault about the hips.
    Transform& root = transform();
    // Flip is kept apart from the sum because a lean of 10 and a flip of 10 give the same rotation
    // but different positions.
    const Vec3 rootDegrees(p.lean + p.flip, p.flip, p.lift);
    if (posedRoot_.valid && SameBits(rootDegrees, posedRoot_.degrees) &&
        SameBits(root.localRotation(), posedRoot_.rotation) && SameBits(root.localPosition(), rootPosed_) && SameBits(hipHeight, rootHip_))
        return;
    const Quat rotation = math::Euler(p.lean + p.flip, 0, 0);
    const Vec3 hips(0, hipHeight, 0);
    // The root turns about its origin, so this shift puts the hips back where they were. With hips
    // at 0.9 m, a flip of 180 takes them to -0.9 and the shift is 1.8 m up. Lean is left out, so
    // it still pivots at the feet.
    const Vec3 flipShift = p.flip != 0 ? hips - math::Euler(p.flip, 0, 0) * hips : Vec3(0);
    root.SetLocalRotation(rotation);
    root.SetLocalPosition(rootRest_ + Vec3(0, p.lift, 0) + flipShift);
    posedRoot_ = {true, rootDegrees, rotation, root.localRotation()};
    rootPosed_ = root.localPosition();
    rootHip_ = hipHeight;
}

void BlockyPoser::Inspect(PropertyVisitor& v) {
    v("stridePhase", stridePhase);
    v("lift", pose.lift);
    v("legL", pose.legL);
    v("armL", pose.armL);
}

}  // namespace sky::content
