#include "platform/ui/UILayout.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace sky {

Vec2 UIFrame::ToScreen(Vec2 local) const {
    glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

bool UIFrame::ToLocal(Vec2 screen, Vec2& local) const {
    float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    if (std::fabs(det) < 1e-12f) return false;
    glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1.0f);
    local = {p.x, p.y};
    return true;
}

Vec2 UIFrame::ScreenDeltaToLocal(Vec2 delta) const {
    float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    if (std::fabs(det) < 1e-12f) return Vec2(0);
    glm::mat2 m(toScreen[0][0], toScreen[0][1], toScreen[1][0], toScreen[1][1]);
    return glm::inverse(m) * delta;
}

void UIFrame::Corners(Vec2 out[4]) const {
    out[0] = ToScreen({rect.x, rect.y});
    out[1] = ToScreen({rect.x, rect.yMax()});
    out[2] = ToScreen({rect.xMax(), rect.yMax()});
    out[3] = ToScreen({rect.xMax(), rect.y});
}

UIRect UIFrame::ScreenBounds() const {
    Vec2 c[4];
    Corners(c);
    Vec2 mn = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vec2 mx = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return UIRect::MinMax(mn, mx);
}

bool UIFrame::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ToLocal(screen, local) && rect.Contains(local);
}

float UIFrame::PixelScale() const { return glm::length(Vec2(toScreen[0][0], toScreen[0][1])); }

namespace uilayout {

Vec2 ScreenSizeOf(const GameObject& obj) {
    if (const UISystem* ui = obj.world().GetSystem<UISystem>()) return ui->screenSize();
    return {kDefaultScreenWidth, kDefaultScreenHeight};
}

Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* g = &obj; g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

UIFrame CanvasFrame(Vec2 screenSize, float scaleFactor) {
    UIFrame f;
    f.toScreen = glm::mat3(scaleFactor, 0, 0, 0, scaleFactor, 0, 0, 0, 1);
    f.rect = {0, 0, screenSize.x / scaleFactor, screenSize.y / scaleFactor};
    return f;
}

UIFrame ChildFrame(const UIFrame& parent, const GameObject& obj) {
    return ChildFrame(parent, obj.GetComponent<RectTransform>(), obj.transform());
}

UIFrame ChildFrame(const UIFrame& parent, const RectTransform* rt, const Transform& t) {
    if (!rt) return parent;
    const UIRect& p = parent.rect;
    Vec2 aMin = p.min() + rt->anchorMin * p.size();
    Vec2 aMax = p.min() + rt->anchorMax * p.size();
    Vec2 size = (aMax - aMin) + rt->sizeDelta;
    Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;

    Vec3 s = t.localScale();
    // The images of the local axes: exact for rotations about z, a flat projection otherwise.
    Vec3 ax = t.localRotation() * Vec3(1, 0, 0) * s.x;
    Vec3 ay = t.localRotation() * Vec3(0, 1, 0) * s.y;
    glm::mat3 local(ax.x, ax.y, 0, ay.x, ay.y, 0, pivotPos.x, pivotPos.y, 1);

    UIFrame f;
    f.toScreen = parent.toScreen * local;
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return f;
}

static UIFrame FrameBelow(const GameObject& obj, const GameObject* top, const UIFrame& topFrame) {
    if (&obj == top) return topFrame;
    const GameObject* p = obj.parent();
    return ChildFrame(p ? FrameBelow(*p, top, topFrame) : topFrame, obj);
}

UIFrame FrameOf(const GameObject& obj) {
    Vec2 screen = ScreenSizeOf(obj);
    if (Canvas* c = RootCanvasOf(obj)) return FrameBelow(obj, &c->gameObject(), CanvasFrame(screen, c->scaleFactor()));
    return FrameBelow(obj, nullptr, CanvasFrame(screen, 1.0f));
}

UIGroupState GroupStateOf(const GameObject& obj) {
    UIGroupState s;
    for (const GameObject* g = &obj; g; g = g->parent()) {
        const CanvasGroup* cg = g->GetComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        s.alpha *= cg->alpha;
        s.interactable = s.interactable && cg->interactable;
        s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
        if (cg->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace uilayout
}  // namespace sky
