#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

namespace sky {

class Canvas;

// The layout of one UI element inside its parent's rectangle, in canvas units.
// The anchors are fractions of the parent's rect (equal anchors pin a point,
// different anchors stretch); the pivot is the fraction of the element's own
// rect that sits at the anchor reference point plus anchoredPosition; sizeDelta is
// the size beyond the anchors' span (the full size when the anchors meet).
// Scale (x, y) and rotation come from the object's Transform, about the pivot;
// the Transform's position is not used by the layout.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    // Shrinks the element uniformly (about its pivot) when it is larger than its parent's
    // rect less fitMargin on each side, so a dialog fits a short or narrow screen whole.
    bool shrinkToFit = false;
    float fitMargin = 0;  // canvas units

    // Own rect relative to the pivot, in canvas units, before scale and rotation.
    UIRect rect() const { return frame().rect; }
    Vec2 size() const { return frame().rect.size(); }
    // The full layout, from the root canvas down (walks the parents each call).
    UIFrame frame() const;
    // Axis-aligned bounds in screen pixels and in canvas units of the root canvas.
    UIRect screenRect() const;
    UIRect canvasRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    void GetScreenCorners(Vec2 out[4]) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    Vec2 LocalToScreen(Vec2 local) const;
    Canvas* rootCanvas() const;

    // Helpers for builders: pin to one anchor point, or stretch with margins.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void SetAnchor(Vec2 point) { anchorMin = anchorMax = point; }
    void Stretch(float left = 0, float right = 0, float bottom = 0, float top = 0);
    // Resizes along one axis (0 x, 1 y) so the actual size becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
