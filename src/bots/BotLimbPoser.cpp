/*
 * Poses a bot's outfit to match its model after animation. Start finds the animator, the behaviour
 * and the joints by name; LateUpdate then works in a fixed order: topple or straighten the whole
 * figure, override the arms while capturing, and copy the model's pose to the pieces. Without an
 * animator LateUpdate does nothing.
 */
#include "bots/BotLimbPoser.h"

#include <algorithm>

#include "bots/BotBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {
namespace {
constexpr const char* kJointNames[] = {"LegL", "LegR", "ArmL", "ArmR", "Body", "Head"};
}

void BotLimbPoser::Start() {
    Animator* machine = gameObject().GetComponentInChildren<Animator>(true);
    animator_ = machine;
    behavior_ = gameObject().GetComponentInParent<BotBehavior>();
    GameObject* model = machine ? &machine->gameObject() : nullptr;
    GameObject* parts = gameObject().FindChild("Parts");
    model_ = model ? &model->transform() : nullptr;
    parts_ = parts ? &parts->transform() : nullptr;
    for (int k = 0; k < kJointCount; ++k) {
        // A joint the model lacks stays null, and its pieces are then left as they are.
        GameObject* j = model ? model->FindChild(kJointNames[k]) : nullptr;
        modelJoints_[k] = j ? &j->transform() : nullptr;
        pieceJoints_[k].clear();
    }
    if (!parts) return;
    // Several outfit pieces can each bring a joint of the same name, so every match is collected,
    // not just the first.
    parts->ForEachDescendant([this](GameObject& g) {
        for (int k = 0; k < kJointCount; ++k)
            if (g.name == kJointNames[k]) pieceJoints_[k].push_back(Ref<Transform>(&g.transform()));
    });
}

void BotLimbPoser::LateUpdate() {
    const Animator* a = animator_.Get();
    if (!a) return;
    static const AnimatorParameterKey kIsDead("isDead");
    if (a->GetBool(kIsDead)) {
        // At 180 deg/s the fall takes half a second: a 0.1 s frame adds 18 degrees, and the angle
        // stops at 90.
        fallen_ = std::min(90.0f, fallen_ + fallSpeed * world().time.dt());
        transform().SetLocalRotation(math::Euler(-fallen_, 0, 0));
    } else if (fallen_ > 0) {
        fallen_ = 0;
        transform().SetLocalRotation(Quat(1, 0, 0, 0));
    }
    const BotBehavior* behavior = behavior_.Get();
    // Has to come before the copying below, so that the sleeves and gloves on the arm joints take
    // the raised pose too.
    if (behavior && behavior->currentState == BotState::Capturing)
        for (int k : {kArmL, kArmR})
            if (Transform* arm = modelJoints_[k].Get()) arm->SetLocalRotation(math::Euler(-captureReach, 0, 0));
    // The pieces follow the posed model: its lean and lift, then each joint.
    if (Transform* parts = parts_.Get(); parts && model_) {
        parts->SetLocalPosition(model_->localPosition());
        parts->SetLocalRotation(model_->localRotation());
    }
    for (int k = 0; k < kJointCount; ++k) {
        const Transform* joint = modelJoints_[k].Get();
        if (!joint) continue;
        const Quat q = joint->localRotation();
        // Only visible pieces are posed; the inactive ones are skipped.
        for (const Ref<Transform>& piece : pieceJoints_[k])
            if (Transform* t = piece.Get(); t && t->gameObject().activeInHierarchy()) t->SetLocalRotation(q);
    }
}

}  // namespace sky
