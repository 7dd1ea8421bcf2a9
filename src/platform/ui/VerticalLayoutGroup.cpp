/*
 * Walks the children once with a running y and pins each active one to the top, keeping the
 * RectTransforms it finds for later frames.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void VerticalLayoutGroup::Arrange() {
    float y = paddingTop;
    const std::vector<GameObject*>& children = gameObject().children();
    if (rects_.size() < children.size()) rects_.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i];
        if (!child->activeSelf()) continue;
        RectTransform* rect = rects_[i].Get();
        // After a reorder or removal this slot may hold another child's rect, so its owner is
        // checked before reuse.
        if (!rect || &rect->gameObject() != child) {
            rect = child->GetComponent<RectTransform>();
            rects_[i] = rect;
        }
        if (!rect) continue;
        rect->anchorMin.y = rect->anchorMax.y = 1;
        rect->pivot.y = 1;
        // With paddingTop 10, spacing 5 and heights 20 and 30, the two rects land at -10 and -35.
        rect->anchoredPosition.y = -y;
        y += rect->sizeDelta.y + spacing;
    }
}

}  // namespace sky
