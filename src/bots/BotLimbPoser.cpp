#include "bots/BotLimbPoser.h"

#include <algorithm>
#include <cmath>

#include "bots/BotBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {
namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kIdleSway = 3;       // deg of the arms' breathing
constexpr float kIdleHeadTurn = 12;  // deg of head turn per idle variation step

Ref<Transform> Joint(GameObject& model, const char* name) {
    GameObject* g = model.FindChild(name);
    return g ? Ref<Transform>(&g->transform()) : Ref<Transform>();
}
}  // namespace

void BotLimbPoser::Start() {
    animator_ = GetComponent<Animator>();
    behavior_ = gameObject().GetComponentInParent<BotBehavior>();
    GameObject& model = gameObject();
    legL_ = Joint(model, "LegL");
    legR_ = Joint(model, "LegR");
    armL_ = Joint(model, "ArmL");
    armR_ = Joint(model, "ArmR");
    head_ = Joint(model, "Head");
}

void BotLimbPoser::Pose(float legL, float legR, float armL, float armR, float headYaw) {
    if (Transform* t = legL_.Get()) t->SetLocalRotation(math::Euler(legL, 0, 0));
    if (Transform* t = legR_.Get()) t->SetLocalRotation(math::Euler(legR, 0, 0));
    if (Transform* t = armL_.Get()) t->SetLocalRotation(math::Euler(armL, 0, 0));
    if (Transform* t = armR_.Get()) t->SetLocalRotation(math::Euler(armR, 0, 0));
    if (Transform* t = head_.Get()) t->SetLocalRotation(math::Euler(0, headYaw, 0));
}

void BotLimbPoser::LateUpdate() {
    const Animator* a = animator_.Get();
    if (!a) return;
    if (a->GetBool("isDead")) {
        fallen_ = std::min(90.0f, fallen_ + fallSpeed * world().time.dt());
        transform().SetLocalRotation(math::Euler(-fallen_, 0, 0));
        Pose(0, 0, 0, 0, 0);
        return;
    }
    if (fallen_ > 0) {
        fallen_ = 0;
        transform().SetLocalRotation(Quat(1, 0, 0, 0));
    }
    const BotBehavior* behavior = behavior_.Get();
    if (behavior && behavior->currentState == BotState::Capturing) {
        Pose(0, 0, -captureReach, -captureReach, 0);
        return;
    }
    const float phase = a->cyclePhase();
    if (a->IsInState("Run")) {
        const float speed = std::clamp(a->GetFloat("SpeedVariation"), 0.0f, 1.0f);
        const float swing = (walkSwing + (runSwing - walkSwing) * speed) * std::sin(phase * kTwoPi);
        Pose(swing, -swing, -swing, swing, 0);
        return;
    }
    if (a->IsInState("InAir")) {
        Pose(-20, 10, -150, -150, 0);
        return;
    }
    const float sway = kIdleSway * std::sin(phase * kTwoPi);
    Pose(0, 0, sway, -sway, a->GetFloat("IdleVariation") * kIdleHeadTurn - 2 * kIdleHeadTurn);
}

}  // namespace sky
