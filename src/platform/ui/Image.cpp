/*
 * Computes which part of an element's rectangle an image covers, first fitting the sprite's aspect
 * and then cutting by the fill, and describes radial fills as an arc.
 */
#include "platform/ui/Image.h"

#include "platform/core/Inspect.h"
#include "platform/ui/RectTransform.h"

namespace sky {

float Image::fill() const { return type == ImageType::Filled ? math::Clamp01(fillAmount) : 1.0f; }

UIRect Image::DrawFraction() const {
    const RectTransform* rt = rectTransform();
    // A zero size skips the aspect fit, leaving just the fill cut.
    if (!rt) return DrawFraction(Vec2(0), Vec2(0.5f));
    return DrawFraction(rt->size(), rt->pivot);
}

UIRect Image::DrawFraction(Vec2 rectSize, Vec2 pivot) const {
    UIRect f{0, 0, 1, 1};
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && rectSize.x > 0 && rectSize.y > 0) {
        float spriteAspect = spriteSize.x / spriteSize.y;
        float rectAspect = rectSize.x / rectSize.y;
        if (rectAspect > spriteAspect) {
            // A square sprite in a 200x100 rect gets width 1 / 2 = 0.5, and a pivot of 0.5 puts x
            // at 0.25.
            f.width = spriteAspect / rectAspect;
            f.x = (1 - f.width) * pivot.x;
        } else {
            f.height = rectAspect / spriteAspect;
            f.y = (1 - f.height) * pivot.y;
        }
    }
    if (type != ImageType::Filled) return f;
    float amount = fill();
    if (fillMethod == FillMethod::Horizontal) {
        float w = f.width * amount;
        // Keeps the right edge in place: x 0.25 and width 0.5 filled to 0.4 give w 0.2 and x 0.55.
        if (fillOrigin == 1) f.x += f.width - w;
        f.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
        float h = f.height * amount;
        if (fillOrigin == 1) f.y += f.height - h;
        f.height = h;
    }
    return f;
}

void Image::RadialFill(float& startDeg, float& sweepDeg) const {
    static constexpr float kStart[4] = {270, 0, 90, 180};
    // The double modulo wraps negative origins too: -1 becomes 3, which starts at 180.
    startDeg = kStart[(fillOrigin % 4 + 4) % 4];
    float amount = (type == ImageType::Filled && fillMethod == FillMethod::Radial360) ? fill() : 1.0f;
    sweepDeg = amount * 360.0f * (fillClockwise ? -1.0f : 1.0f);
}

void Image::Inspect(PropertyVisitor& v) {
    Graphic::Inspect(v);
    v("sprite", sprite);
    v("fillAmount", fillAmount);
}

}  // namespace sky
