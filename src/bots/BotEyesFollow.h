#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

// Turns a bot's eyes (or head) towards the player, within a cone around where they
// looked at start. The cone stays fixed in the world, also when the bot turns.
class BotEyesFollow : public Component {
public:
    Ref<Transform> target;  // none: the object tagged "Player"
    float rotationSpeed = 5;      // 1/s
    float maxRotationAngle = 30;  // deg
    Quat initialRotation{1, 0, 0, 0};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace sky
