/*
 * Passes flight and ground flags to the Animator and spins the propellers. The setters only choose
 * targetPropellerSpeed; Update eases currentPropellerSpeed toward it and turns each propeller by
 * the resulting angle, so speed never jumps when a flag changes.
 */
#include "bots/FlyingBotAnimator.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

void FlyingBotAnimator::Start() {
    if (!animator) animator = GetComponent<Animator>();
    if (!animator) Log::Error("FlyingBotAnimator: не найден Animator на объекте " + gameObject().name);
    // A direction list of the wrong length is replaced as a whole: the second propeller turns
    // backwards, the others forwards.
    if (propellerReverseDirection.size() != propellers.size()) {
        propellerReverseDirection.assign(propellers.size(), false);
        if (propellers.size() > 1) propellerReverseDirection[1] = true;
    }
}

void FlyingBotAnimator::SetBool(const char* name, bool value) {
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

void FlyingBotAnimator::SetFlying(bool flying) {
    isFlying = flying;
    SetBool(kIsFlying, flying);
    if (flying) targetPropellerSpeed = propellerMaxSpeed;
    else if (!isTakingOff && !isLanding) targetPropellerSpeed = propellerMaxSpeed * kIdleShare;
}

void FlyingBotAnimator::SetGrounded(bool grounded) {
    isGrounded = grounded;
    SetBool(kIsGrounded, grounded);
    if (grounded && !isFlying) targetPropellerSpeed = propellerMaxSpeed * kIdleShare;
}

void FlyingBotAnimator::Update() {
    const float dt = world().time.dt();
    // Closes a share of the remaining gap each frame: at 0.02 s that is 4%, so 0 toward 2000 first
    // becomes 80. The cap at 1 stops frames longer than half a second from overshooting.
    currentPropellerSpeed += (targetPropellerSpeed - currentPropellerSpeed) * std::min(1.0f, 2 * dt);
    const float step = currentPropellerSpeed * dt;
    for (size_t i = 0; i < propellers.size(); ++i) {
        Transform* p = propellers[i].Get();
        if (!p) continue;
        const bool reverse = i < propellerReverseDirection.size() && propellerReverseDirection[i];
        p->Rotate(propellerRotationAxis, reverse ? -step : step, Space::Self);
    }
}

void FlyingBotAnimator::Inspect(PropertyVisitor& v) {
    v("isFlying", isFlying);
    v("isGrounded", isGrounded);
    v("currentPropellerSpeed", currentPropellerSpeed);
    v("targetPropellerSpeed", targetPropellerSpeed);
}

}  // namespace sky
