#pragma once
#include "bots/BotAnimatorBase.h"

namespace sky {

// Animation driver of a bot that never walks: one main idle variation, optionally
// alternating with a second one at a fixed interval. Writes its parameters every frame.
class BotStaticAnimator : public BotAnimatorBase {
public:
    int mainIdleAnimationIndex = 0;
    bool useSecondaryIdleAnimation = false;
    int secondaryIdleAnimationIndex = 1;
    float switchTimeBetweenIdleAnimations = 10;  // s

    // ---- run-time state
    bool isCurrentlyMainAnimation = true;

    void SetIdle(bool v) { isIdle = v; }
    void SetGrounded(bool v) { isGrounded = v; }
    void SetRunning(bool v) { isRunning = v; }
    void SetInAir(bool v) { isInAir = v; }
    void SetInAirMove(bool v) { isInAirMove = v; }
    void SetClashed(bool v) { isClashed = v; }
    void ResetAnimations();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void StartIdleSwitching();
    void StopIdleSwitching();
    void Alternate();
    Routine BlendIdle();

    InvokeToken pendingAlternation_;
};

}  // namespace sky
