/*
 * Works out where UI elements lie by walking the object tree, keeping nothing between calls.
 * FrameOf finds the outermost canvas, takes its root frame and applies ChildFrame at each level
 * down to the object, multiplying the parent's matrix by a local one. The resulting UIFrame
 * converts points both ways between local units and the root's target space. GroupStateOf is a
 * separate walk upwards that merges CanvasGroup settings.
 */
#include "platform/ui/UILayout.h"

#include <algorithm>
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
    // The map is affine: undo the translation, then the 2x2 linear part.
    float a = toScreen[0][0], b = toScreen[0][1], c = toScreen[1][0], d = toScreen[1][1];
    // glm indexes columns first: (a, b) is the image of the local x axis and (c, d) that of the y
    // axis.
    float det = a * d - c * b;
    // With no area there is no inverse; local is left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 p = screen - Vec2(toScreen[2][0], toScreen[2][1]);
    local = {(d * p.x - c * p.y) / det, (a * p.y - b * p.x) / det};
    return true;
}

Vec2 UIFrame::ScreenDeltaToLocal(Vec2 delta) const {
    float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    if (std::fabs(det) < 1e-12f) return Vec2(0);
    // A movement has no origin, so the translation is left out: at scale 2, a delta of 10 pixels
    // becomes 5 units.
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
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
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

namespace {
// Layout types are final, so their recorded type name finds them without a
// dynamic_cast (or typeid, which compares names with strcmp) per component:
// layout runs for every element each time a drawer or a pointer asks.
template <class T>
T* FindExact(const GameObject& g) {
    // T must be the exact recorded type: the name match is all that backs the static_cast.
    constexpr std::string_view name = sky::TypeName<T>();
    for (const auto& c : g.components())
        if (c->TypeName() == name) return static_cast<T*>(c.get());
    return nullptr;
}
}  // namespace

Vec2 ScreenSizeOf(const GameObject& obj) {
    if (const UISystem* ui = obj.world().GetSystem<UISystem>()) return ui->screenSize();
    return {kDefaultScreenWidth, kDefaultScreenHeight};
}

Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    // The walk goes on after a match, so the canvas nearest the tree's root wins.
    for (const GameObject* g = &obj; g; g = g->parent())
        if (Canvas* c = FindExact<Canvas>(*g)) found = c;
    return found;
}

UIFrame CanvasFrame(Vec2 screenSize, float scaleFactor) { return CanvasFrame(UIRect(0, 0, screenSize.x, screenSize.y), scaleFactor); }

UIFrame CanvasFrame(const UIRect& area, float scaleFactor) {
    UIFrame f;
    // The values are given column by column, so the last three are the translation. A 1920 by 1080
    // area at scale 2 gets a 960 by 540 rect.
    f.toScreen = glm::mat3(scaleFactor, 0, 0, 0, scaleFactor, 0, area.x, area.y, 1);
    f.rect = {0, 0, area.width / scaleFactor, area.height / scaleFactor};
    return f;
}

UIFrame WorldCanvasFrame(const Canvas& canvas) {
    const RectTransform* rt = FindExact<RectTransform>(canvas.gameObject());
    const Vec2 size = rt ? rt->sizeDelta : canvas.referenceResolution;
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    UIFrame f;
    // Moves the pivot to the origin: a 400 by 200 canvas with a centred pivot has its lower corner
    // at (-200, -100).
    f.toScreen = glm::mat3(1, 0, 0, 0, 1, 0, -pivot.x * size.x, -pivot.y * size.y, 1);
    f.rect = {0, 0, size.x, size.y};
    return f;
}

UIFrame RootFrame(const Canvas& canvas) {
    if (canvas.isWorldSpace()) return WorldCanvasFrame(canvas);
    const GameObject& g = canvas.gameObject();
    const Vec2 screen = ScreenSizeOf(g);
    UIRect area(0, 0, screen.x, screen.y);
    if (canvas.fitSafeArea) {
        if (const UISystem* ui = g.world().GetSystem<UISystem>()) area = ui->safeArea();
    }
    return CanvasFrame(area, canvas.scaleFactor());
}

UIFrame ChildFrame(const UIFrame& parent, const GameObject& obj) {
    return ChildFrame(parent, FindExact<RectTransform>(obj), obj.transform());
}

UIFrame ChildFrame(const UIFrame& parent, const RectTransform* rt, const Transform& t) {
    if (!rt) return parent;
    const UIRect& p = parent.rect;
    // Anchors are fractions of the parent's rect, whose minimum is rarely zero as it is measured
    // from the parent's pivot. For a parent from -100 to 100, anchors 0.25 and 0.75 give -50 and
    // 50; a sizeDelta of -20 then makes the width 80.
    Vec2 aMin = p.min() + rt->anchorMin * p.size();
    Vec2 aMax = p.min() + rt->anchorMax * p.size();
    Vec2 size = (aMax - aMin) + rt->sizeDelta;
    Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;

    Vec3 s = t.localScale();
    if (rt->shrinkToFit) {
        // A dialog built for the roomiest screen shrinks, never grows, to what is left of its parent.
        const Vec2 room = glm::max(p.size() - Vec2(2 * rt->fitMargin), Vec2(0));
        float k = 1;
        // An 800 wide element in a room of 600 gets k = 0.75. The y test can lower k further, and
        // both axes share it so the proportions hold. Room is never negative, so passing the
        // comparison also means the divisor is above zero.
        if (size.x * std::fabs(s.x) > room.x && size.x > 0) k = std::min(k, room.x / (size.x * std::fabs(s.x)));
        if (size.y * std::fabs(s.y) > room.y && size.y > 0) k = std::min(k, room.y / (size.y * std::fabs(s.y)));
        s.x *= k;
        s.y *= k;
    }
    const Quat& q = t.localRotation();
    // The images of the local axes: exact for rotations about z, a flat projection
    // otherwise. Most elements are not rotated at all.
    Vec3 ax(s.x, 0, 0), ay(0, s.y, 0);
    // For a unit quaternion, w = 1 means no rotation.
    if (q.w != 1.0f) {
        ax = q * Vec3(1, 0, 0) * s.x;
        ay = q * Vec3(0, 1, 0) * s.y;
    }
    glm::mat3 local(ax.x, ax.y, 0, ay.x, ay.y, 0, pivotPos.x, pivotPos.y, 1);

    UIFrame f;
    // The local step applies first, then the parent's map; swapping the factors would misplace the
    // child.
    f.toScreen = parent.toScreen * local;
    // Puts the pivot at local (0, 0), the point that scale and rotation turn about and that the
    // matrix sends to pivotPos.
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return f;
}

static UIFrame FrameBelow(const GameObject& obj, const GameObject* top, const UIFrame& topFrame) {
    // The top object takes topFrame as it is, so a root canvas's own RectTransform is not applied
    // on top of it. With a null top, the recursion runs to the tree's root, which is then placed
    // inside topFrame.
    if (&obj == top) return topFrame;
    const GameObject* p = obj.parent();
    return ChildFrame(p ? FrameBelow(*p, top, topFrame) : topFrame, obj);
}

UIFrame FrameOf(const GameObject& obj) {
    Vec2 screen = ScreenSizeOf(obj);
    if (Canvas* c = RootCanvasOf(obj)) return FrameBelow(obj, &c->gameObject(), RootFrame(*c));
    return FrameBelow(obj, nullptr, CanvasFrame(screen, 1.0f));
}

UIGroupState GroupStateOf(const GameObject& obj) {
    UIGroupState s;
    for (const GameObject* g = &obj; g; g = g->parent()) {
        const CanvasGroup* cg = FindExact<CanvasGroup>(*g);
        // A disabled group is skipped whole, its ignoreParentGroups included.
        if (!cg || !cg->enabled()) continue;
        s.alpha *= cg->alpha;
        s.interactable = s.interactable && cg->interactable;
        s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
        // Tested after merging, so the group's own values still count: alpha 0.5 under a parent
        // group of 0.5 gives 0.25, but 0.5 when parents are ignored.
        if (cg->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace uilayout
}  // namespace sky
