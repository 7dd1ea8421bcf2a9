#pragma once
#include "platform/core/Component.h"

namespace sky {

// Fades and locks a whole subtree: alpha multiplies every graphic below, a
// non-interactable group disables its controls, and a group that does not block
// raycasts lets pointers through to whatever lies underneath.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
