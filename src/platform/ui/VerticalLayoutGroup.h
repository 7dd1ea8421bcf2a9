#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace sky {

class RectTransform;

// Stacks the active children of its object from the top down, in hierarchy order:
// each child's top edge sits paddingTop plus the heights (sizeDelta.y) and spacings of
// the active children above it below this element's top. Children keep their own
// anchors' x and pivots are taken as top (y 1), so a list whose rows come and go at
// run time stays packed. Laid out after every frame's updates, before drawing.
class VerticalLayoutGroup final : public Component {
public:
    float paddingTop = 0;  // canvas units
    float spacing = 0;     // canvas units between two children

    // Places the children now; LateUpdate does it every frame.
    void Arrange();
    void LateUpdate() override { Arrange(); }

private:
    // Each child's rect as last found, by position among the children, so a frame's
    // layout looks none up again while they stay.
    std::vector<Ref<RectTransform>> rects_;
};

}  // namespace sky
