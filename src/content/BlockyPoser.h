#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {
class Animator;
}

namespace sky::content {

// Joint angles of the blocky character, in degrees about the joints' local axes
// (limbs hang down from hips and shoulders: a negative X swings them forwards; a
// positive Z roll lifts the right arm out, a negative one the left), plus the lift
// of the whole figure in metres and its lean and flip about the hips.
struct BlockyPose {
    Vec3 legL{0}, legR{0}, armL{0}, armR{0}, body{0}, head{0};
    float lift = 0;  // m
    float lean = 0;  // deg, forwards about the feet
    float flip = 0;  // deg, a somersault about the hips

    static BlockyPose Lerp(const BlockyPose& a, const BlockyPose& b, float t);
};

// What the pose of one state depends on besides the state itself.
struct BlockyPoseInput {
    float cyclePhase = 0;      // 0..1 through the state (held at 1 when it does not loop)
    float stridePhase = 0;     // 0..1 through a walk or run cycle (two steps)
    float speedVariation = 0;  // 0 walk .. 1 run
    float idleVariation = 0;   // 0..1 across the five idle poses
    bool inAirMove = false;
    double time = 0;           // s, for small endless motions (breathing, flapping)
};

// The pose a state of the character's state machine stands for. Unknown states stand still.
BlockyPose PoseForState(std::string_view state, const BlockyPoseInput& in);

// Poses the blocky model from its Animator after the machine moved: each frame the
// current state's pose, cross-faded from the previous state's while a transition
// runs. The renderer only draws the transforms this writes. Sits on the model's root,
// added after its Animator.
class BlockyPoser : public Component {
public:
    Ref<Animator> animator;
    Ref<Transform> legL, legR, armL, armR, body, head;
    float walkCycleSeconds = 1.0f;  // a stride (two steps) at SpeedVariation 0
    float runCycleSeconds = 0.6f;   // ... and at 1
    float hipHeight = 0.9f;         // m, the pivot of a somersault

    // ---- run-time state
    float stridePhase = 0;
    BlockyPose pose;

    void Awake() override;
    void LateUpdate() override;
    void Inspect(PropertyVisitor& v) override;

private:
    // The angles a joint was last posed at and the rotation that gave it: a joint whose
    // angles stay (a still leg in most idle poses) is neither recomputed nor set again,
    // unless something else turned it meanwhile.
    struct PosedJoint {
        bool valid = false;
        Vec3 degrees{0};
        Quat euler{1, 0, 0, 0};     // the rotation of those angles
        Quat rotation{1, 0, 0, 0};  // ... as the transform keeps it
    };
    void Apply(const BlockyPose& p);
    static void PoseJoint(Transform* joint, const Vec3& degrees, PosedJoint& last);
    Vec3 bodyRest_{0}, rootRest_{0};
    PosedJoint posed_[6];
    PosedJoint posedRoot_;  // degrees: lean plus flip, flip, lift
    Vec3 rootPosed_{0};
    float rootHip_ = 0;
};

}  // namespace sky::content
