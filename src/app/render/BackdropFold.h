#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace sky {

struct UIDrawItem;

// Folds flat colours laid over the whole screen (a dialog's dimming backdrop) into the
// stretch of the 3D picture, so a software rasteriser does not blend every pixel of the
// screen a second time. What the UI drew before such a backdrop is recoloured as though
// the backdrop lay over it: drawn over the tinted picture it comes out the same.
class BackdropFold {
public:
    // Starts a frame; fold says whether the picture is still to be stretched (else no
    // backdrop is folded and the UI draws them as usual).
    void Begin(bool fold);
    // Something drawn that cannot be recoloured (a camera's picture) ends folding.
    void Block() { open_ = false; }
    // Takes item as a backdrop when it covers the whole width x height screen with a flat
    // colour and folding is still open. Then the item is not to be drawn, and every colour
    // drawn so far is to be recoloured by Recolor with the item's colour.
    bool TryFold(const UIDrawItem& item, float width, float height);
    // The flat colour to lay over the picture: rgb and its share a (0: none).
    Vec4 tint() const;

    // Lays c over a colour drawn before it, packed 8-bit RGBA with red lowest (its alpha
    // stays: it is the shape's own coverage).
    static uint32_t Recolor(uint32_t packed, const Color& c);
    static bool CoversScreen(const UIDrawItem& item, float width, float height);

private:
    bool open_ = false;
    Vec3 premultiplied_{0};  // colour times share, as layered so far
    float share_ = 0;
};

}  // namespace sky
