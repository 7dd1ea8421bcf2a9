#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sky {

class Animator;

// The character's animation flags. Every frame they go to the state machine of the
// active character model, and while the character stands still an idle routine
// blends "IdleVariation" between the idle poses. Sits on the object whose children
// are the character models.
class PlayerAnimator : public Component {
public:
    Ref<Animator> animator;  // the active model's; found automatically

    bool isIdle = true;
    bool isGrounded = true;
    bool isRunning = false;
    bool isInAir = false;
    bool isInAirMove = false;
    bool isFalling = false;
    bool isHitting = false;
    bool isHittingHard = false;
    bool isWinJumping = false;
    bool isPowerJumping = false;
    bool isAttack = false;
    float movementSpeed = 0;  // "SpeedVariation", 0 walk .. 1 run
    bool isMoving = false;    // the last reported speed was at least 0.1

    float minIdleSwitchTime = 2;  // s, scaled
    float maxIdleSwitchTime = 5;  // s, scaled
    // Only the count matters: n variations put "IdleVariation" on 0, 1/(n-1), ... 1.
    std::vector<std::string> idleAnimations{"Idle1", "Idle2", "Idle3", "Idle4", "Idle5"};
    float idleTransitionDuration = 0.5f;  // s, scaled

    // ---- run-time state
    float idleVariation = 0;
    bool isSwitchingIdle = false;
    float targetIdleVariation = 0;

    void SetIdle(bool v);
    void SetGrounded(bool v);
    void SetInAir(bool v);
    void SetInAirMove(bool v);
    void SetRunning(bool v);
    void SetMovementSpeed(float speed);
    void SetFalling(bool v);
    void SetHitting(bool v);
    void SetHittingHard(bool v);
    void SetWinJumping(bool v);
    void SetPowerJumping(bool v);
    void SetAttack(bool v);
    void SetRunningSpeed(bool isPlayerRunning);
    // The active model changed: find its state machine and bring it up to date.
    void OnCharacterChanged();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void FindAnimator();
    void PushAll();
    void PushBool(const char* name, bool value);
    void PushFloat(const char* name, float value);
    void StartIdleRoutine();
    void StopIdleRoutine();
    Routine IdleSwitching();
    Routine BlendIdle(float from, float to);

    RoutineHandle blend_;
};

}  // namespace sky
