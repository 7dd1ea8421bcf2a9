#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

// Sits on a trigger volume and tells whoever listens when the player walks in or out
// (a lift's boarding area, for one).
class TriggerDetector : public Component {
public:
    Event<GameObject&> OnPlayerEntered;
    Event<GameObject&> OnPlayerExited;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace sky
