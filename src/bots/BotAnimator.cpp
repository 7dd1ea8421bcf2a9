/*
 * Turns the flags and speed a bot is given into state machine parameters. The setters store values
 * and raise _parametersChanged, and Update then writes the whole set once, however many of them
 * changed. While isIdle holds, a delayed call picks a new idle variation, starts a routine that
 * blends idleVariation towards it, and schedules the next call. isSwitchingIdle marks this chain
 * as running, which keeps Update from starting a second one.
 */
#include "bots/BotAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {

void BotAnimator::Start() {
    FindAnimator();
    if (isIdle && !idleAnimations.empty()) {
        isSwitchingIdle = true;
        ScheduleNextIdleSwitch();
    }
}

void BotAnimator::Update() {
    if (_parametersChanged) {
        WriteParameters();
        _parametersChanged = false;
    }
    if (isIdle && !isSwitchingIdle && !idleAnimations.empty()) {
        isSwitchingIdle = true;
        ScheduleNextIdleSwitch();
    } else if (!isIdle && isSwitchingIdle) {
        StopIdleSwitching();
    }
}

void BotAnimator::WriteParameters() {
    BotAnimatorBase::WriteParameters();
    if (Animator* a = animator.Get()) a->SetFloat("SpeedVariation", movementSpeed);
}

// ---------------------------------------------------------------- setters

void BotAnimator::SetIdle(bool value) {
    if (isIdle == value) return;
    isIdle = value;
    _parametersChanged = true;
}

void BotAnimator::SetGrounded(bool value) {
    if (isGrounded == value) return;
    isGrounded = value;
    _parametersChanged = true;
}

void BotAnimator::SetInAirMove(bool value) {
    if (isInAirMove == value) return;
    isInAirMove = value;
    _parametersChanged = true;
}

void BotAnimator::SetClashed(bool value) {
    if (isClashed == value) return;
    isClashed = value;
    _parametersChanged = true;
}

void BotAnimator::SetRunning(bool value) {
    if (isRunning == value) return;
    isRunning = value;
    _parametersChanged = true;
    // Running and idling exclude each other. When running ends, a bot still marked as moving keeps
    // its speed value.
    if (value)
        isIdle = false;
    else if (!isMoving)
        movementSpeed = 0;
}

void BotAnimator::SetInAir(bool value) {
    if (isInAir == value) return;
    isInAir = value;
    _parametersChanged = true;
    if (value) isIdle = false;
}

void BotAnimator::SetMovementSpeed(float speed) {
    float value = 0;
    if (speed < 0.1f) {
        isMoving = false;
    } else {
        isMoving = true;
        // Full scale is 5 m/s: 2.5 gives 0.5, and 8 gives 1.6, cut to 1.
        value = std::clamp(speed / 5.0f, 0.0f, 1.0f);
        // Now and then a little jitter, so a crowd at one speed does not move in step.
        if (world().random.Value() < 0.01f)
            value = std::clamp(value + world().random.Range(-0.1f, 0.1f), 0.0f, 1.0f);
        if (speed > 3.0f && !isRunning) {
            isRunning = true;
            isIdle = false;
            _parametersChanged = true;
        }
    }
    // Changes up to 0.01 are dropped, so going from 2.5 to 2.52 m/s (0.5 to 0.504) costs no write.
    // The comparison is with the stored value, so a slow drift gets through once it adds up.
    if (std::fabs(value - movementSpeed) > 0.01f) {
        movementSpeed = value;
        _parametersChanged = true;
    }
}

void BotAnimator::ResetAnimations() {
    movementSpeed = 0;
    isMoving = false;
    idleVariation = 0;
    isIdle = isGrounded = true;
    isRunning = isInAir = isInAirMove = isClashed = false;
    if (Animator* a = animator.Get()) {
        a->SetBool("isDead", false);
        WriteParameters();
    }
    if (!idleAnimations.empty()) {
        // The old chain has to end first: a blend still running would overwrite the zeroed
        // variation.
        StopIdleSwitching();
        isSwitchingIdle = true;
        ScheduleNextIdleSwitch();
    }
}

// ---------------------------------------------------------------- idle variations

void BotAnimator::ScheduleNextIdleSwitch() {
    CancelInvoke(pendingSwitch_);
    const float delay = world().random.Range(minIdleSwitchTime, maxIdleSwitchTime);
    pendingSwitch_ = Invoke([this] { SwitchIdle(); }, delay);
}

void BotAnimator::SwitchIdle() {
    if (!animator || idleAnimations.empty()) return;
    const int n = static_cast<int>(idleAnimations.size());
    const auto current = static_cast<int>(text::RoundHalfEvenToInt(idleVariation));
    // Redrawn until it differs from the variation nearest to the present blend; the n > 1 test
    // keeps a single variation from looping forever.
    int next = world().random.Range(0, n);
    while (n > 1 && next == current) next = world().random.Range(0, n);
    targetIdleVariation = static_cast<float>(next);
    StopRoutine(idleTransitionCoroutine);
    idleTransitionCoroutine = StartRoutine(BlendIdle());
    ++idleSwitches_;
    ScheduleNextIdleSwitch();
}

Routine BotAnimator::BlendIdle() {
    const float start = idleVariation;
    const float target = targetIdleVariation;
    float elapsed = 0;
    while (elapsed < idleTransitionDuration) {
        elapsed += world().time.dt();
        const float value = BlendedIdle(start, target, elapsed);
        if (std::fabs(value - idleVariation) > 0.01f) {
            idleVariation = value;
            _parametersChanged = true;
        }
        co_await NextFrame();
    }
    // Small steps were skipped above, so the exact target is set here. With a duration of 0 the
    // loop never runs, which also spares BlendedIdle a division by zero.
    idleVariation = target;
    _parametersChanged = true;
}

void BotAnimator::StopIdleSwitching() {
    isSwitchingIdle = false;
    CancelInvoke(pendingSwitch_);
    StopRoutine(idleTransitionCoroutine);
    idleVariation = 0;
    // Sent directly, because Update calls this after its own WriteParameters and no change flag is
    // raised here.
    if (Animator* a = animator.Get()) a->SetFloat("IdleVariation", 0);
}

void BotAnimator::Inspect(PropertyVisitor& v) {
    v("isIdle", isIdle);
    v("isRunning", isRunning);
    v("isMoving", isMoving);
    v("movementSpeed", movementSpeed);
    v("idleVariation", idleVariation);
}

}  // namespace sky
