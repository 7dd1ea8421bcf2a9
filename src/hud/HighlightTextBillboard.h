#pragma once
#include "platform/core/Component.h"

namespace sky {

// Turns a world-space label to face the same way as the camera (not towards it), so
// every label on screen reads straight however far to the side it stands.
class HighlightTextBillboard : public Component {
public:
    Ref<GameObject> mainCamera;  // the main camera's object, taken before the first frame

    void Start() override;
    void LateUpdate() override;
};

}  // namespace sky
