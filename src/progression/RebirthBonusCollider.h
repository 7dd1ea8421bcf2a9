#pragma once
#include "platform/core/Component.h"

namespace sky {

class RebirthController;

// The inner trigger of a rebirth station: standing in it opens the station's panel,
// leaving it closes the panel.
class RebirthBonusCollider : public Component {
public:
    Ref<RebirthController> rebirthController;  // found on this object or a parent when empty

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace sky
