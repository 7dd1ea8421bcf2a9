/*
 * Moves the bot in a straight line toward targetPosition through its CharacterController and turns
 * it to face its heading. SetTarget clears isStopped, while StopMovement and arrival set it, and
 * Update does nothing as long as it is set. FlyingBotBehavior supplies the targets and writes
 * flyingForwardSpeed.
 */
#include "bots/FlyingBotController.h"

#include "bots/BotHealth.h"
#include "bots/FlyingBotAnimator.h"
#include "bots/FlyingBotBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/TextLabel3D.h"

namespace sky {

void FlyingBotController::Start() {
    capsuleController = GetComponent<CharacterController>();
    botAnimator = GetComponent<FlyingBotAnimator>();
    if (!botAnimator) Log::Error("FlyingBotController: FlyingBotAnimator component not found on the object.");
    botBehavior = GetComponent<FlyingBotBehavior>();
    if (!botBehavior) Log::Error("FlyingBotController: FlyingBotBehavior component not found on the object.");
    if (TextLabel3D* label = botNameText.Get()) label->text = randomName;
    else Log::Error("FlyingBotController: botNameText не назначен");
    botHealth = GetComponent<BotHealth>();
    // Starting with its own position as target keeps the bot in place until SetTarget is called.
    targetPosition = transform().position();
}

void FlyingBotController::StartFlying() {
    isFlying = true;
    if (FlyingBotAnimator* a = botAnimator.Get()) {
        a->SetFlying(true);
        a->SetGrounded(false);
    }
}

void FlyingBotController::StopMovement() {
    targetPosition = transform().position();
    isStopped = true;
}

void FlyingBotController::SetTarget(const Vec3& point) {
    targetPosition = point;
    isStopped = false;
}

bool FlyingBotController::IsAlive() const {
    const BotHealth* h = botHealth.Get();
    // The direct lookup gives an answer even before Start has stored the reference. A bot with no
    // BotHealth counts as not alive.
    if (!h) h = GetComponent<BotHealth>();
    return h && h->IsAlive();
}

void FlyingBotController::Update() {
    CharacterController* cc = capsuleController.Get();
    if (!cc || isStopped) return;
    const Vec3 d = targetPosition - transform().position();
    const float length = glm::length(d);
    if (length < kArrivalDistance) {
        isStopped = true;
        return;
    }
    const float dt = world().time.dt();
    const Vec3 flat(d.x, 0, d.z);
    // A nearly vertical course has no usable heading, and normalizing a zero vector would fail, so
    // the bot keeps its rotation.
    if (glm::length(flat) > 0.01f) {
        const Quat look = math::LookRotation(glm::normalize(flat));
        transform().SetRotation(glm::slerp(transform().rotation(), look, std::min(1.0f, dt * rotationSpeed)));
    }
    // Dividing by length makes the speed independent of distance: at 6 units/s a 0.02 s frame
    // moves 0.12 units, climb included.
    if (cc->enabled() && gameObject().activeInHierarchy()) cc->Move(d / length * flyingForwardSpeed * dt);
}

void FlyingBotController::Inspect(PropertyVisitor& v) {
    v("randomName", randomName);
    v("flyingForwardSpeed", flyingForwardSpeed);
    v("isStopped", isStopped);
    v("targetPosition", targetPosition);
}

}  // namespace sky
