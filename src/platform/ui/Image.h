#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace sky {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (by name, drawn by the app) or a plain rectangle of `color`.
// A Filled image shows fillAmount of itself, cut as fillMethod says.
class Image : public Graphic {
public:
    std::string sprite;    // empty: a plain rectangle
    Vec2 spriteSize{0};    // the sprite's own size, for preserveAspect (0: unknown)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Radial360 drawn as a pie inside the ellipse the rect encloses (a round dial),
    // instead of a fan that fills the rect to its corners.
    bool fillInEllipse = false;
    bool preserveAspect = false;

    // fillAmount clamped to 0..1; 1 unless the image is Filled.
    float fill() const;
    // The part of the element's rect to draw, as fractions (0..1) of it: narrowed
    // to the sprite's aspect about the pivot when preserveAspect is on, then cut
    // by a horizontal or vertical fill. A radial fill keeps the whole part and is
    // described by RadialFill.
    UIRect DrawFraction() const;
    UIRect DrawFraction(Vec2 rectSize, Vec2 pivot) const;
    // Radial fill as an arc: start angle in degrees counter-clockwise from +x and a
    // signed sweep (negative runs clockwise). Zero sweep when nothing shows.
    void RadialFill(float& startDeg, float& sweepDeg) const;

    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
