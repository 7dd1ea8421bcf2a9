#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class Animator;
class BotBehavior;

// Sits on a bot's "Characters", over the blocky model (whose own poser swings its joints
// from the state machine) and the outfit pieces, which hang on joints of their own named
// like the model's ("LegL", "LegR", "ArmL", "ArmR", "Body", "Head"). After the model is
// posed it gives every piece its joint's pose and the model's lean and lift, reaches out
// with both arms while the bot captures, and topples a dead bot over.
class BotLimbPoser : public Component {
public:
    float captureReach = 80;  // deg the arms rise while capturing
    float fallSpeed = 180;    // deg/s a dead bot topples

    void Start() override;
    void LateUpdate() override;

private:
    enum Joint { kLegL, kLegR, kArmL, kArmR, kBody, kHead, kJointCount };

    Ref<Animator> animator_;
    Ref<BotBehavior> behavior_;
    Ref<Transform> model_;
    Ref<Transform> parts_;
    Ref<Transform> modelJoints_[kJointCount];
    std::vector<Ref<Transform>> pieceJoints_[kJointCount];
    float fallen_ = 0;  // deg
};

}  // namespace sky
