/*
 * Answers layout queries from a frame computed by uilayout on each call, and turns margins or a
 * wanted size into the anchor-relative fields that this layout reads.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/ui/Canvas.h"

namespace sky {

UIFrame RectTransform::frame() const { return uilayout::FrameOf(gameObject()); }
UIRect RectTransform::screenRect() const { return frame().ScreenBounds(); }

UIRect RectTransform::canvasRect() const {
    UIRect r = screenRect();
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    // A scale of zero or less cannot be divided by, so the bounds stay in screen pixels.
    if (s <= 0) return r;
    return {r.x / s, r.y / s, r.width / s, r.height / s};
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const { frame().Corners(out); }
bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return frame().ContainsScreenPoint(screen); }
bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const { return frame().ToLocal(screen, local); }
Vec2 RectTransform::LocalToScreen(Vec2 local) const { return frame().ToScreen(local); }
Canvas* RectTransform::rootCanvas() const { return uilayout::RootCanvasOf(gameObject()); }

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // With the pivot anywhere, the offsets of the two edges decide both size and position.
    sizeDelta = {-(left + right), -(bottom + top)};
    // With left 10, right 30 and pivot 0.5, sizeDelta.x is -40 and this gives 5 - 15 = -10, the
    // shift of the centre from the parent's.
    anchoredPosition.x = left * (1 - pivot.x) - right * pivot.x;
    anchoredPosition.y = bottom * (1 - pivot.y) - top * pivot.y;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    GameObject* p = gameObject().parent();
    float parentSize = p ? uilayout::FrameOf(*p).rect.size()[axis] : 0.0f;
    // The anchors' span is already part of the size: for a parent 400 wide and anchors 0.25 to
    // 0.75, a size of 300 needs a delta of 100. Without a parent the span counts as 0.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::Inspect(PropertyVisitor& v) {
    v("anchoredPosition", Vec3(anchoredPosition, 0));
    v("sizeDelta", Vec3(sizeDelta, 0));
}

}  // namespace sky
