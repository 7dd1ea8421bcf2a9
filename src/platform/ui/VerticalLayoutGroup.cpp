#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void VerticalLayoutGroup::Arrange() {
    float y = paddingTop;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        rect->anchorMin.y = rect->anchorMax.y = 1;
        rect->pivot.y = 1;
        rect->anchoredPosition.y = -y;
        y += rect->sizeDelta.y + spacing;
    }
}

}  // namespace sky
