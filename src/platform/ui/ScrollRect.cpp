/*
 * Scrolls by shifting the content's anchoredPosition, with all comparisons made on screen bounds
 * in pixels. Drags and wheel steps go through ScrollBy, which clamps the shift, while the
 * normalized setters work out an exact target in SetAxis. Both move the content through
 * MoveContent, then compare the normalized position before and after to decide whether to raise
 * onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout.h"

namespace sky {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UIRect& view, UIRect& contentBounds) const {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    view = v->screenRect();
    contentBounds = c->screenRect();
    return true;
}

void ScrollRect::MoveContent(Vec2 screenDelta) {
    RectTransform* c = content.Get();
    if (!c || screenDelta == Vec2(0)) return;
    // anchoredPosition lives in the parent's units, so undo the parent's scale and rotation.
    GameObject* parent = c->gameObject().parent();
    UIFrame pf = parent ? uilayout::FrameOf(*parent) : uilayout::FrameOf(c->gameObject());
    c->anchoredPosition += pf.ScreenDeltaToLocal(screenDelta);
}

void ScrollRect::ScrollBy(Vec2 d) {
    UIRect view, cb;
    if (!Bounds(view, cb)) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    for (int axis = 0; axis < 2; ++axis) {
        float a = view.min()[axis] - cb.min()[axis];
        float b = view.max()[axis] - cb.max()[axis];
        // a aligns the lower edges and b the upper ones. With a view of 0 to 100 and content of
        // -50 to 250 they are 50 and -150, so d stays within -150 to 50. For content smaller than
        // the view their order flips, hence the min and max.
        d[axis] = std::clamp(d[axis], std::min(a, b), std::max(a, b));
    }
    if (d == Vec2(0)) return;
    Vec2 before = normalizedPosition();
    MoveContent(d);
    Vec2 after = normalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
}

Vec2 ScrollRect::normalizedPosition() const {
    UIRect view, cb;
    if (!Bounds(view, cb)) return Vec2(0);
    Vec2 n;
    for (int axis = 0; axis < 2; ++axis) {
        float diff = cb.size()[axis] - view.size()[axis];
        float offset = view.min()[axis] - cb.min()[axis];
        // Content no larger than the view has no range to divide by, so it reports just 0 or 1.
        n[axis] = diff <= 0 ? (offset > 0 ? 1.0f : 0.0f) : offset / diff;
    }
    return n;
}

void ScrollRect::SetAxis(int axis, float n) {
    UIRect view, cb;
    if (!Bounds(view, cb)) return;
    float diff = cb.size()[axis] - view.size()[axis];
    if (diff <= 0) return;
    // With a view starting at 0 and content 200 pixels longer, n = 0.25 puts the content's lower
    // edge at -50.
    float wantedMin = view.min()[axis] - math::Clamp01(n) * diff;
    Vec2 d(0);
    d[axis] = wantedMin - cb.min()[axis];
    if (std::fabs(d[axis]) < 1e-6f) return;
    Vec2 before = normalizedPosition();
    MoveContent(d);
    Vec2 after = normalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    // Each axis moves and notifies on its own, so one call can raise onValueChanged twice.
    SetAxis(0, n.x);
    SetAxis(1, n.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float n) { SetAxis(0, n); }
void ScrollRect::SetVerticalNormalizedPosition(float n) { SetAxis(1, n); }

void ScrollRect::OnDrag(PointerEvent& e) { ScrollBy(e.delta); }

void ScrollRect::OnScroll(PointerEvent& e) {
    // Wheel up shows what lies above, so the content moves down.
    Vec2 d(e.scrollDelta.x, -e.scrollDelta.y);
    // A view that scrolls one way takes the stronger wheel component, so a sideways wheel also
    // moves a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    RectTransform* v = viewRect();
    // The sensitivity is in canvas units but ScrollBy expects screen pixels.
    float pixels = v ? v->frame().PixelScale() : 1.0f;
    ScrollBy(d * scrollSensitivity * pixels);
}

void ScrollRect::Inspect(PropertyVisitor& v) {
    Vec2 n = normalizedPosition();
    v("normalizedPosition", Vec3(n, 0));
}

}  // namespace sky
