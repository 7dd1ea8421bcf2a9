#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// A screen-space overlay: its children lay out in canvas units over the whole
// screen (or its safe area), scaled to screen pixels by scaleFactor(). Canvases
// draw and take pointers in sortOrder (higher on top), ties in hierarchy order.
//
// A canvas inside another one lays out as a plain element of the outer canvas,
// at the outer one's scale. With overrideSorting it still lays out there but
// draws and takes pointers at its own sortOrder, so one element of the HUD can
// show above the dialogs.
//
// A world-space canvas is a sign in the scene instead: its own RectTransform's size
// is its extent in canvas units, its pivot sits at the object's position, and one
// canvas unit is the object's lossy scale in metres. The app draws it with the
// scene, so buildings hide it; it is no overlay and takes no pointers.
class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    bool faceCamera = true;  // world space: turned square to the view, else along the object's -Z
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    // 0 scales with the screen width, 1 with the height, between blends the two
    // logarithmically, so a screen twice as wide and half as tall keeps scale 1 at 0.5.
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;  // ConstantPixelSize
    int sortOrder = 0;
    // Root canvas: lay out inside the UISystem's safe area (away from notches and
    // rounded corners) instead of the whole screen. Backdrops leave it off.
    bool fitSafeArea = false;
    // Nested canvas: draw at this canvas's sortOrder instead of the outer one's place.
    bool overrideSorting = false;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    Vec2 screenSize() const;
    // The area it lays out in (the screen or its safe area), in canvas units.
    Vec2 canvasSize() const;
    bool isRootCanvas() const;
    bool isWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // World space: a point in canvas units from the pivot, placed in the world as seen
    // by a view turned by viewRotation.
    Vec3 CanvasToWorld(Vec2 point, const Quat& viewRotation) const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
