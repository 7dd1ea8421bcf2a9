#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class Canvas;
class RectTransform;

// Something the app draws in an element's rectangle. Graphics draw in hierarchy
// order (later siblings and children on top) and are what pointers hit.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether pointers stop at this graphic. Invisible graphics (alpha 0) still block.
    bool raycastTarget = true;
    // Multiplied into color; a Selectable's colour transition writes it.
    Color tint = Color::White();

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // color x tint, alpha also times every CanvasGroup above.
    Color DrawColor() const;
    // Active, enabled, under an active and enabled canvas, and not faded out.
    // Clipping by a mask is not considered.
    bool IsVisible() const;
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
