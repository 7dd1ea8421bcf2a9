#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIRect.h"

namespace sky {

class RectTransform;

// A scroll view: content moves inside the viewport when dragged or scrolled with
// the wheel, and never further than it takes to keep the viewport covered (a
// content smaller than the viewport stays inside it). Everything under the
// viewport is clipped to it for drawing and pointers. There is no inertia: the
// content stops when the finger does.
class ScrollRect final : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 20;  // canvas units per wheel notch
    UIEvent<Vec2> onValueChanged;  // the normalized position after a move

    RectTransform* viewRect() const;
    // 0 is the left / bottom end of the content, 1 the right / top end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float n);
    void SetVerticalNormalizedPosition(float n);
    // Moves the content by screen pixels on the enabled axes, clamped.
    void ScrollBy(Vec2 screenDelta);

    void OnDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    void Inspect(PropertyVisitor& v) override;

private:
    bool Bounds(UIRect& view, UIRect& contentBounds) const;
    void MoveContent(Vec2 screenDelta);
    void SetAxis(int axis, float n);
};

}  // namespace sky
