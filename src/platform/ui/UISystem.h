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
class ModalPanel;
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
// What the UI takes, the game does not see: a mouse button that goes down over a
// raycast target, and the wheel turned over one, are claimed on the Input (game
// code reads them as idle until the button is let go), so a press on a panel never
// turns the camera or reaches the world. Touches reach the game only through UI
// elements (the camera's drag area among them), so the topmost element decides.
//
// Dialogs: ModalPanel (see there) keeps one dialog on screen at a time; this
// system holds the open panels, draws and hit-tests only the shown one, and
// answers Escape for it.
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

    // How far a pointer must travel before a drag starts, for handlers that want a threshold:
    // canvas units of the dragged element's root canvas (screen pixels at scale 1).
    float dragThreshold = 10;

    // Set by the app from the window (tests set it directly).
    void SetScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screenSize_; }
    // The screen's unsafe margins in pixels (notches, rounded corners, system bars), a
    // device setting. Canvases with fitSafeArea lay out inside what is left.
    void SetSafeAreaInsets(const UIInsets& insets);
    const UIInsets& safeAreaInsets() const { return safeInsets_; }
    UIRect safeArea() const;

    // ---- dialogs (ModalPanel registers itself)
    void OpenModal(ModalPanel* panel);
    void CloseModal(ModalPanel* panel);
    // The one open panel that is drawn, or null.
    ModalPanel* shownModal() const;
    // Every open panel, shown or waiting, in the order they opened.
    std::vector<ModalPanel*> openModals() const;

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
    FramePass frameStartPass() const override { return FramePass::UI; }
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
    // One subtree drawn at its own place in the order: a root canvas, a nested canvas
    // with overrideSorting, or the shown nested ModalPanel.
    struct Layer {
        GameObject* obj;
        int sortOrder;
        bool rootCanvas;
    };
    void CollectLayers() const;
    template <class Visit>
    void Walk(Visit&& visit) const;
    template <class Visit>
    void WalkCanvas(const Canvas& c, Visit&& visit) const;
    static bool MakeDrawItem(const WalkNode& n, UIDrawItem& item);
    template <class Visit>
    void WalkObject(GameObject& g, const WalkNode& parent, bool start, Visit& visit) const;
    void ReleasePointersOnHiddenModals();
    void AnswerEscape(Input& in);
    void ClaimPressesOverUI(Input& in);

    Pointer& PointerFor(int id);
    const Pointer* FindPointer(int id) const;
    void Process(const Sample& s);
    void Press(Pointer& p, PointerEvent& e);
    void Move(Pointer& p, PointerEvent& e);
    void Release(Pointer& p, PointerEvent& e, bool canceled);
    void DispatchScroll(Vec2 position, Vec2 wheel);
    PointerEvent MakeEvent(const Pointer& p, const Sample& s) const;

    Vec2 screenSize_{uilayout::kDefaultScreenWidth, uilayout::kDefaultScreenHeight};
    UIInsets safeInsets_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<ModalPanel>> modals_;
    uint64_t modalSequence_ = 0;
    Ref<ModalPanel> lastShown_;
    mutable std::vector<Layer> layers_;
    mutable std::vector<Layer> extraLayers_;
    mutable const ModalPanel* walkShown_ = nullptr;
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
