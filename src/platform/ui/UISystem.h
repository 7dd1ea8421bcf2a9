#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

namespace sky {

class Canvas;
class FontMaterial;
class GameObject;
class Graphic;
class Input;
class Selectable;

// One graphic to draw, in draw order. Coordinates are screen pixels with the
// origin at the bottom-left corner (UIRect::FlippedY turns them top-down).
struct UIDrawItem {
    Ref<Graphic> graphic;
    Vec2 corners[4];        // bottom-left, top-left, top-right, bottom-right
    UIRect rect;            // bounds of the corners
    UIRect localRect;       // the element's own rect in canvas units
    bool clipped = false;   // draw only inside clip
    UIRect clip;
    Color color;            // graphic colour x tint, alpha x groupAlpha
    float groupAlpha = 1;   // from the CanvasGroups above
    float pixelScale = 1;   // screen pixels per canvas unit (font sizes scale by it)
    int sortOrder = 0;      // of the root canvas
};

// Lays out the canvases, turns this frame's mouse and touches into pointer
// events for the elements under them, keeps the keyboard focus, and hands the
// app its draw list. The mouse is pointer -1 (left button); each touch is its
// finger id. While any finger touches the screen the mouse is not used, so a
// touch the platform also reports as a mouse click acts once.
//
// The app, each rendered frame: SetScreenSize when the window changes; then
// BuildDrawList and draw each item by its graphic's type. An Image fills
// item.corners (cut by DrawFraction / RadialFill) with its sprite or plain colour
// in item.color; a Text lays out runs() in item.rect with sizes times
// item.pixelScale, each run in RunDrawColor(run), aligned by its alignment. Clip
// to item.clip when item.clipped. Show the on-screen keyboard while
// IsTextInputActive().
class UISystem : public WorldSystem {
public:
    UISystem();
    ~UISystem() override;

    // Screen pixels a pointer must travel before a drag starts, for handlers that want a threshold.
    float dragThreshold = 10;

    // Set by the app from the window (tests set it directly).
    void SetScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screenSize_; }

    // The topmost raycast target under a screen point, or null.
    GameObject* Raycast(Vec2 screen) const;
    // Whether the pointer (-1: the mouse) is over a raycast target now.
    bool IsPointerOverUI(int pointerId = kMousePointerId) const;
    // Whether the pointer was over obj or one of its children when last tested: at its
    // down and up, and every frame it moves while holding a control (a Selectable).
    bool IsPointerOverObject(int pointerId, const GameObject& obj) const;
    bool IsPointerPressed(int pointerId) const;

    // Keyboard focus: an InputField while it is edited, or the last control pressed.
    Selectable* selected() const;
    void SetSelected(Selectable* s);
    // True while an input field is being edited (the app opens the on-screen keyboard).
    bool IsTextInputActive() const;

    // Every visible graphic, canvases by sort order, each in hierarchy order.
    void BuildDrawList(std::vector<UIDrawItem>& out) const;
    // Screen-space root canvases that are active and enabled, in draw order (valid
    // until the next call). World-space ones are not among them: they neither
    // overlay the screen nor take pointers.
    const std::vector<Canvas*>& canvasesInOrder() const;
    // Active, enabled world-space root canvases (the app draws them with the scene).
    void WorldCanvases(std::vector<Canvas*>& out) const;
    // A world-space canvas's visible graphics in hierarchy order, in canvas units
    // measured from its pivot (pixelScale 1); Canvas::CanvasToWorld places them.
    void BuildWorldDrawList(const Canvas& canvas, std::vector<UIDrawItem>& out) const;

    std::shared_ptr<FontMaterial> defaultFontMaterial() const { return defaultFont_; }

    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    // One log line per distinct message, for problems met every frame.
    void WarnOnce(const std::string& line);

    void OnFrameStart() override;
    void OnSceneUnloading() override;

private:
    struct Pointer {
        int id = 0;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 pressPosition{0};
        Vec2 position{0};
        Ref<GameObject> pressObject;
        Ref<GameObject> dragObject;
        Ref<GameObject> hitObject;
        int64_t seenFrame = -1;
    };
    struct Sample {
        int id;
        Vec2 position;
        Vec2 delta;
        bool down, up, canceled;
    };
    struct WalkNode {
        GameObject* obj;
        Graphic* graphic;
        UIFrame frame;
        bool clipped;
        UIRect clip;
        UIGroupState group;
        int sortOrder;
        GameObject* pendingViewport;  // a scroll view's viewport below, which will clip
    };
    template <class Visit>
    void Walk(Visit&& visit) const;
    template <class Visit>
    void WalkCanvas(const Canvas& c, Visit&& visit) const;
    static bool MakeDrawItem(const WalkNode& n, UIDrawItem& item);
    template <class Visit>
    void WalkObject(GameObject& g, const WalkNode& parent, bool isRoot, Visit& visit) const;

    Pointer& PointerFor(int id);
    const Pointer* FindPointer(int id) const;
    void Process(const Sample& s);
    void Press(Pointer& p, PointerEvent& e);
    void Move(Pointer& p, PointerEvent& e);
    void Release(Pointer& p, PointerEvent& e, bool canceled);
    void DispatchScroll(Vec2 position, Vec2 wheel);
    PointerEvent MakeEvent(const Pointer& p, const Sample& s) const;

    Vec2 screenSize_{uilayout::kDefaultScreenWidth, uilayout::kDefaultScreenHeight};
    std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<Canvas*> order_;
    mutable std::vector<std::pair<Canvas*, int>> orderInput_;  // what order_ was sorted from
    mutable std::vector<std::pair<Canvas*, int>> orderScratch_;
    std::vector<Pointer> pointers_;
    std::vector<Sample> samples_;
    Ref<Selectable> selected_;
    std::shared_ptr<FontMaterial> defaultFont_;
    std::unordered_set<std::string> warned_;
    bool warnedNoInput_ = false;
};

}  // namespace sky
