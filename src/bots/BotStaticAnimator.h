#pragma once
#include "platform/core/Component.h"

namespace sky {

class Animator;

// Animation driver of a bot that never walks: one main idle variation, optionally
// alternating with a second one at a fixed interval. Writes its parameters every frame.
class BotStaticAnimator : public Component {
public:
    Ref<Animator> animator;  // none: the one on the same object
    int mainIdleAnimationIndex = 0;
    bool useSecondaryIdleAnimation = false;
    int secondaryIdleAnimationIndex = 1;
    float switchTimeBetweenIdleAnimations = 10;  // s
    float idleTransitionDuration = 0.5f;         // s

    // ---- run-time state
    bool isIdle = true;
    bool isGrounded = true;
    bool isRunning = false;
    bool isInAir = false;
    bool isInAirMove = false;
    bool isClashed = false;
    float idleVariation = 0;
    float targetIdleVariation = 0;
    RoutineHandle idleTransitionCoroutine;
    bool isCurrentlyMainAnimation = true;
    bool isSwitchingIdle = false;

    void SetIdle(bool v) { isIdle = v; }
    void SetGrounded(bool v) { isGrounded = v; }
    void SetRunning(bool v) { isRunning = v; }
    void SetInAir(bool v) { isInAir = v; }
    void SetInAirMove(bool v) { isInAirMove = v; }
    void SetClashed(bool v) { isClashed = v; }
    void SetDead(bool value);
    void ResetAnimations();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void FindAnimator();
    void WriteParameters();
    void StartIdleSwitching();
    void StopIdleSwitching();
    void Alternate();
    Routine BlendIdle();

    InvokeToken pendingAlternation_;
};

}  // namespace sky
