#pragma once
#include "platform/core/Component.h"

namespace sky {

// The trigger volume of one tutorial point: the player walking in reports the reach
// to TutorialManager; with deactivateOnReach the point also leaves the chain and hides.
class TutorialPoint : public Component {
public:
    bool deactivateOnReach = false;

    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;
};

}  // namespace sky
