#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sky {

class Collider;
class GameObject;

// Shows a chosen scene object when the player walks into this trigger volume.
class GameLoadZoneActivate : public Component {
public:
    Ref<GameObject> objectToActivate;
    std::string playerTag = "Player";

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky
