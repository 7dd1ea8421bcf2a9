#pragma once
#include "platform/core/Component.h"

namespace sky {

class Collider;
class GameObject;

// Lets every bot through the collider on its own object.
class BotPassCollaider : public Component {
public:
    Ref<Collider> myCollider;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine IgnoreBotsLater();
    void IgnoreBot(GameObject& bot);
};

}  // namespace sky
