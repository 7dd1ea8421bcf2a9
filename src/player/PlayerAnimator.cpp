/*
 * Holds the player's animation state as plain fields and copies them to the Animator of the active
 * character. Setters change the fields, some of them pushing a value at once; Update then pushes
 * everything and starts or stops the idle routine to match isIdle. LateUpdate corrects the running
 * speed after that. IdleSwitching picks a variation at intervals and BlendIdle eases to it, both
 * guarded by isSwitchingIdle. When the character model changes, OnCharacterChanged must be called
 * to find the new Animator and fill it.
 */
#include "player/PlayerAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {
// A speed below this counts as standing.
constexpr float kMovingSpeed = 0.1f;
// LateUpdate rewrites the Animator's speed only when it differs by more than this.
constexpr float kSpeedResync = 0.1f;
}  // namespace

void PlayerAnimator::Awake() { FindAnimator(); }

// A second try, in case no animator was found in Awake.
void PlayerAnimator::Start() {
    if (!animator) FindAnimator();
}

// The first active child with an Animator on itself or below wins, in child order. The object's
// own Animator is used only when no such child has one.
void PlayerAnimator::FindAnimator() {
    animator.Reset();
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        if (Animator* a = child->GetComponent<Animator>()) {
            animator = Ref<Animator>(a);
            Log::Info("Назначен аниматор с активного персонажа: " + child->name);
            return;
        }
        if (Animator* a = child->GetComponentInChildren<Animator>()) {
            animator = Ref<Animator>(a);
            Log::Info("Назначен аниматор с дочернего объекта активного персонажа: " + a->gameObject().name);
            return;
        }
    }
    if (Animator* own = GetComponent<Animator>()) {
        animator = Ref<Animator>(own);
        return;
    }
    Log::Warning("Аниматор не найден ни на одном активном персонаже!");
}

void PlayerAnimator::PushBool(const char* name, bool value) {
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

void PlayerAnimator::PushFloat(const char* name, float value) {
    if (Animator* a = animator.Get()) a->SetFloat(name, value);
}

// Runs each Update, so a setter that changes only its field still reaches the Animator.
// AnimatorDumpSection reads the same parameter names back, so a rename must be made in both
// places.
void PlayerAnimator::PushAll() {
    if (!animator) return;
    PushBool("isIdle", isIdle);
    PushBool("isGrounded", isGrounded);
    PushBool("isRunning", isRunning);
    PushBool("isInAir", isInAir);
    PushBool("isInAirMove", isInAirMove);
    PushBool("isFalling", isFalling);
    PushBool("isHitting", isHitting);
    PushBool("isHittingHard", isHittingHard);
    PushBool("isWinJumping", isWinJumping);
    PushBool("isPowerJumping", isPowerJumping);
    PushBool("isAttack", isAttack);
    PushFloat("SpeedVariation", movementSpeed);
    PushFloat("IdleVariation", idleVariation);
}

void PlayerAnimator::Update() {
    PushAll();
    // isSwitchingIdle keeps the routine from being started again every frame while the player
    // stands.
    if (isIdle && !isSwitchingIdle && !idleAnimations.empty()) StartIdleRoutine();
    else if (!isIdle && isSwitchingIdle) StopIdleRoutine();
}

void PlayerAnimator::LateUpdate() {
    if (!isRunning && !isMoving) return;
    // The keyboard's second movement step of a frame always walks; the run key is
    // what says the character runs, so a desktop run does not pose as a walk.
    if (PlayerInputManager* input = PlayerInputManager::Instance(); input && isMoving && input->controlsEnabled)
        SetRunningSpeed(input->IsRunning());
    Animator* a = animator.Get();
    if (a && std::abs(a->GetFloat("SpeedVariation") - movementSpeed) > kSpeedResync)
        a->SetFloat("SpeedVariation", movementSpeed);
}

// ---------------------------------------------------------------- setters

void PlayerAnimator::SetIdle(bool v) { isIdle = v; }
void PlayerAnimator::SetGrounded(bool v) { isGrounded = v; }
void PlayerAnimator::SetInAirMove(bool v) { isInAirMove = v; }

void PlayerAnimator::SetInAir(bool v) {
    if (isInAir == v) return;
    isInAir = v;
    if (v) isIdle = false;
}

void PlayerAnimator::SetRunning(bool v) {
    if (isRunning == v) return;
    isRunning = v;
    // Pushed at once instead of waiting for the next Update.
    PushBool("isRunning", v);
    if (v) {
        isIdle = false;
        PushBool("isIdle", false);
    } else if (!isMoving) {
        // The speed is cleared only when the player is not moving either, so a run that drops to a
        // walk keeps its speed value.
        movementSpeed = 0;
        PushFloat("SpeedVariation", 0);
    }
}

void PlayerAnimator::SetMovementSpeed(float speed) {
    if (!(speed >= kMovingSpeed)) {  // NaN counts as standing
        movementSpeed = 0;
        isMoving = false;
        return;
    }
    isMoving = true;
    if (PlayerController* p = PlayerController::Instance()) {
        const float range = p->maxMoveSpeed - p->minMoveSpeed;
        // Maps the controller's speed range to 0..1: with a minimum of 2 and a maximum of 6, speed
        // 3 gives 0.25. Equal bounds give 0 instead of a division by zero.
        movementSpeed = range != 0 ? std::clamp((speed - p->minMoveSpeed) / range, 0.0f, 1.0f) : 0.0f;
    } else {
        // Without a controller, a speed of 1 gives 0.5, and 2 or more gives 1.
        movementSpeed = std::clamp(speed * 0.5f, 0.0f, 1.0f);
    }
}

// As in the setters below, turning the flag on clears the states it excludes, and turning it off
// does not bring them back. A repeated value returns early and clears nothing.
void PlayerAnimator::SetFalling(bool v) {
    if (isFalling == v) return;
    isFalling = v;
    if (v) isIdle = isInAir = isHitting = false;
}

void PlayerAnimator::SetHitting(bool v) {
    if (isHitting == v) return;
    isHitting = v;
    if (v) isIdle = isInAir = isFalling = false;
}

void PlayerAnimator::SetHittingHard(bool v) {
    if (isHittingHard == v) return;
    isHittingHard = v;
    if (v) isIdle = isInAir = isFalling = isHitting = false;
}

void PlayerAnimator::SetWinJumping(bool v) {
    if (isWinJumping == v) return;
    isWinJumping = v;
    if (!v) return;
    isIdle = isRunning = isInAir = isInAirMove = isFalling = isHitting = false;
    StopIdleRoutine();
}

void PlayerAnimator::SetPowerJumping(bool v) {
    if (isPowerJumping == v) return;
    isPowerJumping = v;
    if (!v) return;
    isIdle = isRunning = isHitting = isHittingHard = false;
    // A power jump counts as being in the air. Ending it leaves isInAir set, so that flag has to
    // be cleared separately.
    isInAir = true;
    StopIdleRoutine();
}

void PlayerAnimator::SetAttack(bool v) {
    if (isAttack == v) return;
    isAttack = v;
    if (!v) return;
    isIdle = isHitting = isHittingHard = isRunning = false;
    StopIdleRoutine();
}

// Can only raise the speed to full; when the player is not running it leaves the value alone.
void PlayerAnimator::SetRunningSpeed(bool isPlayerRunning) {
    if (!isPlayerRunning || !isRunning) return;
    movementSpeed = 1;
    PushFloat("SpeedVariation", 1);
}

void PlayerAnimator::OnCharacterChanged() {
    animator.Reset();
    FindAnimator();
    // The new Animator has not been given the current values, so all of them are sent now, and the
    // idle routine is restarted for it.
    PushAll();
    if (isIdle && !idleAnimations.empty()) {
        StopIdleRoutine();
        StartIdleRoutine();
    }
}

// ---------------------------------------------------------------- idle variations

void PlayerAnimator::StartIdleRoutine() {
    // IdleSwitching loops only while this is set, so it must come before the start.
    isSwitchingIdle = true;
    StartRoutine(IdleSwitching());
}

void PlayerAnimator::StopIdleRoutine() {
    // Stops every routine on this component, the running blend included; a routine added here for
    // another purpose would be stopped too.
    StopAllRoutines();
    blend_ = {};
    isSwitchingIdle = false;
    idleVariation = 0;
    targetIdleVariation = 0;
    PushFloat("IdleVariation", 0);
}

Routine PlayerAnimator::IdleSwitching() {
    while (isIdle && isSwitchingIdle) {
        const int n = static_cast<int>(idleAnimations.size());
        if (n == 0) break;
        // The pick is spread over 0..1: with four variations, a k of 2 gives about 0.67. The same
        // one may be picked twice in a row.
        const int k = world().random.Range(0, n);
        // A single variation has nowhere to go: it stays at 0 instead of dividing by zero.
        targetIdleVariation = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
        // Two blends would both write idleVariation, so the old one is stopped first. The new one
        // starts from the value it had reached.
        StopRoutine(blend_);
        blend_ = StartRoutine(BlendIdle(idleVariation, targetIdleVariation));
        // The two times may be set in either order.
        const float lo = std::min(minIdleSwitchTime, maxIdleSwitchTime);
        const float hi = std::max(minIdleSwitchTime, maxIdleSwitchTime);
        co_await WaitSeconds(world().random.Range(lo, hi));
    }
    // Lets Update start the routine again the next time the player is idle.
    isSwitchingIdle = false;
}

Routine PlayerAnimator::BlendIdle(float from, float to) {
    const double duration = std::max(0.0f, idleTransitionDuration);
    double t = 0;
    while (t < duration) {
        const float u = static_cast<float>(t / duration);
        idleVariation = from + (to - from) * (u * u * (3 - 2 * u));
        PushFloat("IdleVariation", idleVariation);
        co_await NextFrame();
        t += world().time.dt();
    }
    // Ends exactly on the target. With a zero or negative duration the loop is skipped and the
    // value jumps here.
    idleVariation = to;
    PushFloat("IdleVariation", to);
}

void PlayerAnimator::Inspect(PropertyVisitor& v) {
    v("isIdle", isIdle);
    v("isGrounded", isGrounded);
    v("isRunning", isRunning);
    v("isInAir", isInAir);
    v("isPowerJumping", isPowerJumping);
    // Shows this component's own field under the Animator's parameter name; the Animator may still
    // hold a slightly different value.
    v("SpeedVariation", movementSpeed);
    v("IdleVariation", idleVariation);
    v("isSwitchingIdle", isSwitchingIdle);
}

}  // namespace sky
