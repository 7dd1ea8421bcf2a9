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

constexpr const char* kJointNames[] = {"LegL", "LegR", "ArmL", "ArmR", "Head"};
}  // namespace

void BotLimbPoser::Start() {
    animator_ = gameObject().GetComponentInChildren<Animator>(true);
    behavior_ = gameObject().GetComponentInParent<BotBehavior>();
    for (auto& list : joints_) list.clear();
    gameObject().ForEachDescendant([this](GameObject& g) {
        for (int k = 0; k < kJointCount; ++k)
            if (g.name == kJointNames[k]) joints_[k].push_back(Ref<Transform>(&g.transform()));
    });
}

void BotLimbPoser::Pose(float legL, float legR, float armL, float armR, float headYaw) {
    const Quat pose[kJointCount] = {math::Euler(legL, 0, 0), math::Euler(legR, 0, 0), math::Euler(armL, 0, 0),
                                    math::Euler(armR, 0, 0), math::Euler(0, headYaw, 0)};
    for (int k = 0; k < kJointCount; ++k)
        for (const Ref<Transform>& joint : joints_[k])
            if (Transform* t = joint.Get()) t->SetLocalRotation(pose[k]);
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
