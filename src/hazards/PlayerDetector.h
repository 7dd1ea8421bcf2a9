#pragma once
#include "platform/core/Component.h"

namespace sky {

class GrenadeController;

// The pickup trigger of a grenade: tells it when the player comes within reach.
class PlayerDetector : public Component {
public:
    Ref<GrenadeController> grenadeController;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky
