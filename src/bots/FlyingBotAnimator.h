#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class Animator;
class Transform;

// The flying bot's state flags and its propellers, which spin up smoothly to full speed
// in flight and idle at a fifth of it on the ground.
class FlyingBotAnimator : public Component {
public:
    Ref<Animator> animator;  // found on the same object when unassigned
    std::vector<Ref<Transform>> propellers;
    std::vector<bool> propellerReverseDirection;
    float propellerMaxSpeed = 2000;  // degrees/s
    Vec3 propellerRotationAxis{0, 0, 1};
    bool isGrounded = true;
    bool isFlying = false;
    bool isTakingOff = false;
    bool isLanding = false;
    float currentPropellerSpeed = 0;  // degrees/s
    float targetPropellerSpeed = 0;   // degrees/s

    static constexpr float kIdleShare = 0.2f;

    static constexpr const char* kIsGrounded = "isGrounded";
    static constexpr const char* kIsMoving = "isMoving";
    static constexpr const char* kIsFlying = "isFlying";
    static constexpr const char* kFlyingSpeed = "flyingSpeed";
    static constexpr const char* kMovementSpeed = "movementSpeed";
    static constexpr const char* kIsTakingOff = "isTakingOff";
    static constexpr const char* kIsLanding = "isLanding";
    static constexpr const char* kIsClashed = "isClashed";

    void SetFlying(bool flying);
    void SetGrounded(bool grounded);

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void SetBool(const char* name, bool value);
};

}  // namespace sky
