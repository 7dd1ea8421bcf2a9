/*
 * Holds the state machine flags shared by the bot animation drivers and writes them in one go;
 * without an Animator the writes do nothing.
 */
#include "bots/BotAnimatorBase.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace sky {

void BotAnimatorBase::Awake() { FindAnimator(); }

void BotAnimatorBase::FindAnimator() {
    if (!animator) animator = GetComponent<Animator>();
}

void BotAnimatorBase::WriteParameters() {
    Animator* a = animator.Get();
    if (!a) return;
    a->SetBool("isIdle", isIdle);
    a->SetBool("isGrounded", isGrounded);
    a->SetBool("isRunning", isRunning);
    a->SetBool("isInAir", isInAir);
    a->SetBool("isInAirMove", isInAirMove);
    a->SetBool("isClashed", isClashed);
    a->SetFloat("IdleVariation", idleVariation);
}

void BotAnimatorBase::SetDead(bool value) {
    Animator* a = animator.Get();
    if (!a) return;
    a->SetBool("isDead", value);
    if (!value) return;
    // isGrounded keeps its value. WriteParameters is virtual, so a derived driver's own parameters
    // go out at once too.
    isIdle = isRunning = isInAir = isInAirMove = isClashed = false;
    WriteParameters();
}

float BotAnimatorBase::BlendedIdle(float start, float target, float elapsed) const {
    const float t = std::clamp(elapsed / idleTransitionDuration, 0.0f, 1.0f);
    // Smoothstep: t = 0.25 gives s = 0.15625, so a blend from 1 to 3 stands at 1.3125.
    const float s = t * t * (3.0f - 2.0f * t);
    return start * (1 - s) + target * s;
}

}  // namespace sky
