#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class BotHealth;
class CharacterController;
class FlyingBotAnimator;
class FlyingBotBehavior;
class TextLabel3D;

// Moves a flying bot with its capsule controller straight towards its target,
// climbing and sinking on the way, turned towards where it flies.
class FlyingBotController : public Component {
public:
    std::string randomName;
    float rotationSpeed = 10;       // turn rate factor
    float flyingForwardSpeed = 8;   // units/s; the behaviour changes it
    bool isFlying = false;
    Ref<TextLabel3D> botNameText;

    // ---- found before the first frame
    Ref<CharacterController> capsuleController;
    Ref<FlyingBotAnimator> botAnimator;
    Ref<BotHealth> botHealth;
    Ref<FlyingBotBehavior> botBehavior;
    Vec3 targetPosition{0};
    bool isStopped = false;

    static constexpr float kArrivalDistance = 1;  // units

    void StartFlying();
    void StopMovement();
    void SetTarget(const Vec3& point);
    bool IsAlive() const;

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
