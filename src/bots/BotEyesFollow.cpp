/*
 * Start records the rest rotation and settles on a target; LateUpdate then eases the object
 * towards it, limiting the wanted rotation before blending.
 */
#include "bots/BotEyesFollow.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {

void BotEyesFollow::Start() {
    initialRotation = transform().localRotation();
    if (target) return;
    if (GameObject* player = world().FindWithTag("Player")) {
        target = &player->transform();
        Log::Info("BotEyesFollow: Найден игрок с тегом Player");
    } else {
        Log::Warning("BotEyesFollow: Игрок с тегом Player не найден!");
    }
}

void BotEyesFollow::LateUpdate() {
    const Transform* t = target.Get();
    if (!t) return;
    const Vec3 to = t->position() - transform().position();
    // A direction this short gives no usable heading, so the rotation is left alone.
    if (glm::length(to) < 1e-5f) return;
    Quat look = math::LookRotation(to);
    const float angle = math::Angle(initialRotation, look);
    if (angle > maxRotationAngle) look = math::RotateTowards(initialRotation, look, maxRotationAngle);
    // Share of the remaining turn taken this frame: 5 1/s over 0.02 s gives 0.1. The cap at 1
    // stops a long frame from overshooting.
    const float k = std::min(1.0f, rotationSpeed * world().time.dt());
    transform().SetRotation(glm::slerp(transform().rotation(), look, k));
}

}  // namespace sky
