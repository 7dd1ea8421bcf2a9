/*
 * Eases the "IdleVariation" animator parameter between the indices of two idle animations. Start
 * launches a BlendIdle routine and, if the secondary idle is enabled, a delayed Alternate call
 * that flips the target, starts a new blend and schedules its own successor. Blends and the
 * alternation chain share idleVariation and targetIdleVariation, so the old routine is stopped
 * before a new one begins.
 */
#include "bots/BotStaticAnimator.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace sky {

void BotStaticAnimator::Start() {
    idleVariation = static_cast<float>(mainIdleAnimationIndex);
    WriteParameters();
    StartIdleSwitching();
}

void BotStaticAnimator::Update() { WriteParameters(); }

void BotStaticAnimator::OnDisable() { StopIdleSwitching(); }

void BotStaticAnimator::StartIdleSwitching() {
    isSwitchingIdle = true;
    targetIdleVariation = static_cast<float>(mainIdleAnimationIndex);
    // Two blends at once would both write idleVariation, each from its own starting value.
    StopRoutine(idleTransitionCoroutine);
    idleTransitionCoroutine = StartRoutine(BlendIdle());
    if (useSecondaryIdleAnimation) {
        CancelInvoke(pendingAlternation_);
        pendingAlternation_ = Invoke([this] { Alternate(); }, switchTimeBetweenIdleAnimations);
    }
}

void BotStaticAnimator::Alternate() {
    if (!animator) return;
    const bool wasMain = isCurrentlyMainAnimation;
    isCurrentlyMainAnimation = !isCurrentlyMainAnimation;
    targetIdleVariation = static_cast<float>(wasMain ? secondaryIdleAnimationIndex : mainIdleAnimationIndex);
    StopRoutine(idleTransitionCoroutine);
    idleTransitionCoroutine = StartRoutine(BlendIdle());
    // Each call books the next one, so the early return above ends the chain until
    // StartIdleSwitching runs again.
    pendingAlternation_ = Invoke([this] { Alternate(); }, switchTimeBetweenIdleAnimations);
}

Routine BotStaticAnimator::BlendIdle() {
    const float start = idleVariation;
    const float target = targetIdleVariation;
    float elapsed = 0;
    while (elapsed < idleTransitionDuration) {
        elapsed += world().time.dt();
        idleVariation = BlendedIdle(start, target, elapsed);
        if (Animator* a = animator.Get()) a->SetFloat("IdleVariation", idleVariation);
        co_await NextFrame();
    }
    // Lands exactly on the target; with a duration of zero the loop is skipped and this is the
    // whole change.
    idleVariation = target;
    if (Animator* a = animator.Get()) a->SetFloat("IdleVariation", idleVariation);
}

void BotStaticAnimator::StopIdleSwitching() {
    isSwitchingIdle = false;
    StopRoutine(idleTransitionCoroutine);
    CancelInvoke(pendingAlternation_);
    idleVariation = static_cast<float>(mainIdleAnimationIndex);
    isCurrentlyMainAnimation = true;
    if (Animator* a = animator.Get()) a->SetFloat("IdleVariation", idleVariation);
}

void BotStaticAnimator::ResetAnimations() {
    isRunning = isInAir = isInAirMove = isClashed = false;
    isIdle = isGrounded = true;
    idleVariation = static_cast<float>(mainIdleAnimationIndex);
    isCurrentlyMainAnimation = true;
    if (Animator* a = animator.Get()) {
        a->SetBool("isDead", false);
        WriteParameters();
    }
    // Stopping first matters when the secondary idle has been turned off meanwhile:
    // StartIdleSwitching cancels a pending alternation only while that option is on.
    StopIdleSwitching();
    StartIdleSwitching();
}

}  // namespace sky
