/*
 * Combines a graphic's own colour, its tint and the alpha of the groups around it, and decides
 * from the result and the canvas state whether it shows.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout.h"

namespace sky {

Color Graphic::DrawColor() const {
    float group = uilayout::GroupStateOf(gameObject()).alpha;
    // Alphas multiply, so 0.8 with a tint of 0.5 and a group of 0.5 draws at 0.2, and a zero in
    // one of them hides the graphic.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * group};
}

bool Graphic::IsVisible() const {
    if (!isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return false;
    return DrawColor().a > 0;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return uilayout::RootCanvasOf(gameObject()); }

void Graphic::Inspect(PropertyVisitor& v) {
    v("visible", IsVisible());
    v("alpha", color.a);
}

}  // namespace sky
