#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// A screen-space overlay: its children lay out in canvas units over the whole
// screen, scaled to screen pixels by scaleFactor(). Canvases draw and take
// pointers in sortOrder (higher on top), ties in hierarchy order.
class Canvas final : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    // 0 scales with the screen width, 1 with the height, between blends the two
    // logarithmically, so a screen twice as wide and half as tall keeps scale 1 at 0.5.
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;  // ConstantPixelSize
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    Vec2 screenSize() const;
    // The screen in canvas units.
    Vec2 canvasSize() const;
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
