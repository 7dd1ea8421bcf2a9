#pragma once
#include "platform/core/Component.h"

namespace sky {

class Animator;

// What the two bot animation drivers share: the state machine's flags, written together,
// and the smoothstep the idle variations blend with.
class BotAnimatorBase : public Component {
public:
    Ref<Animator> animator;  // none: the one on the same object
    bool isIdle = true;
    bool isGrounded = true;
    bool isRunning = false;
    bool isInAir = false;
    bool isInAirMove = false;
    bool isClashed = false;
    float idleTransitionDuration = 0.5f;  // s, blend between two idle variations

    // ---- run-time state
    float idleVariation = 0;
    float targetIdleVariation = 0;
    bool isSwitchingIdle = false;
    RoutineHandle idleTransitionCoroutine;

    // Dead: every flag off and "isDead" on; alive again: "isDead" off.
    void SetDead(bool value);

    void Awake() override;

protected:
    void FindAnimator();
    // The flags and the idle variation into the state machine.
    virtual void WriteParameters();
    // The idle variation `elapsed` seconds into a blend from start to target.
    float BlendedIdle(float start, float target, float elapsed) const;
};

}  // namespace sky
