#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class Animator;
class BotBehavior;

// Poses a blocky character from its state machine (the Animator below this object):
// legs and arms swing through the run cycle, the idle variations shift the stance, a
// capture reaches out at the player and a dead bot topples over. Every joint named
// "LegL", "LegR", "ArmL", "ArmR" or "Head" below this object moves, so outfit pieces
// built on joints of their own follow the limbs they dress. All of it in one place, so
// it can serve the player's model too.
class BotLimbPoser : public Component {
public:
    float walkSwing = 25;    // deg at the slowest walk
    float runSwing = 45;     // deg at full speed
    float captureReach = 80; // deg the arms rise while capturing
    float fallSpeed = 180;   // deg/s a dead bot topples

    void Start() override;
    void LateUpdate() override;

private:
    void Pose(float legL, float legR, float armL, float armR, float headYaw);

    Ref<Animator> animator_;
    Ref<BotBehavior> behavior_;
    enum Joint { kLegL, kLegR, kArmL, kArmR, kHead, kJointCount };
    std::vector<Ref<Transform>> joints_[kJointCount];
    float fallen_ = 0;  // deg
};

}  // namespace sky
