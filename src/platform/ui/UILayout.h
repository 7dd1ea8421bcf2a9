#pragma once
#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace sky {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

// Where one UI element sits on screen: its rect in its own units (canvas units,
// relative to its pivot) and the affine map from those units to screen pixels,
// which carries the canvas scale and every ancestor's anchors, scale and rotation.
struct UIFrame {
    glm::mat3 toScreen{1.0f};
    UIRect rect;

    Vec2 ToScreen(Vec2 local) const;
    // False when the element is squashed to nothing (a zero scale).
    bool ToLocal(Vec2 screen, Vec2& local) const;
    Vec2 ScreenDeltaToLocal(Vec2 delta) const;
    // Bottom-left, top-left, top-right, bottom-right.
    void Corners(Vec2 out[4]) const;
    UIRect ScreenBounds() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Screen pixels per local unit along x (canvas scale times element scales).
    float PixelScale() const;
};

// The state inherited from CanvasGroups on an object and its parents.
struct UIGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

namespace uilayout {

constexpr float kDefaultScreenWidth = 1920;
constexpr float kDefaultScreenHeight = 1080;

// The screen size the app set on the world's UISystem (a default without one).
Vec2 ScreenSizeOf(const GameObject& obj);
// The outermost Canvas on the object or above it; canvases nested inside another
// one lay out as plain elements of the outer one.
Canvas* RootCanvasOf(const GameObject& obj);
// A root canvas covers the screen: origin at the bottom-left corner, size in canvas units.
UIFrame CanvasFrame(Vec2 screenSize, float scaleFactor);
// A world-space canvas: its own rect in canvas units, mapped to units from its pivot.
UIFrame WorldCanvasFrame(const Canvas& canvas);
// The same over an area of the screen (its safe area): origin at the area's corner.
UIFrame CanvasFrame(const UIRect& area, float scaleFactor);
// The frame a root canvas lays its children out in: the screen, or the UISystem's
// safe area when the canvas fits it; a world-space canvas its own rect.
UIFrame RootFrame(const Canvas& canvas);
// Places obj inside its parent's frame from its RectTransform and Transform
// (local scale x/y and the rotation, and the shrink of shrinkToFit). An object
// without a RectTransform fills its parent.
UIFrame ChildFrame(const UIFrame& parent, const GameObject& obj);
UIFrame ChildFrame(const UIFrame& parent, const RectTransform* rt, const Transform& t);
// The frame of any object, laid out from its root canvas down. Objects under no
// canvas lay out in a full-screen frame of scale 1.
UIFrame FrameOf(const GameObject& obj);
// Alpha, interactable and raycast blocking from the CanvasGroups above obj (itself included).
UIGroupState GroupStateOf(const GameObject& obj);

}  // namespace uilayout
}  // namespace sky
