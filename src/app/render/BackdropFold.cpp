/*
 * Accumulates full-screen flat colours into one colour and share, which tint hands out for laying
 * over the picture. Begin clears the sums for each frame, and TryFold adds layers in drawing order
 * until Block stops it. For each accepted item the caller recolours what was drawn earlier.
 */
#include "app/render/BackdropFold.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UISystem.h"

namespace sky {
namespace {

// Half a pixel: a backdrop laid out to the screen's edges lands within it.
constexpr float kEdge = 0.5f;

uint32_t Channel(uint32_t packed, int shift) { return (packed >> shift) & 0xFFu; }

}  // namespace

void BackdropFold::Begin(bool fold) {
    open_ = fold;
    premultiplied_ = Vec3(0);
    share_ = 0;
}

bool BackdropFold::CoversScreen(const UIDrawItem& item, float width, float height) {
    if (item.clipped) return false;
    const Vec2 bl = item.corners[0], tl = item.corners[1], tr = item.corners[2], br = item.corners[3];
    // Upright: a turned quad leaves corners of the screen uncovered.
    const bool upright = std::abs(bl.x - tl.x) <= kEdge && std::abs(br.x - tr.x) <= kEdge &&
                         std::abs(bl.y - br.y) <= kEdge && std::abs(tl.y - tr.y) <= kEdge;
    return upright && item.rect.x <= kEdge && item.rect.y <= kEdge && item.rect.xMax() >= width - kEdge &&
           item.rect.yMax() >= height - kEdge;
}

uint32_t BackdropFold::Recolor(uint32_t packed, const Color& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const float over[3] = {c.r, c.g, c.b};
    uint32_t out = packed & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        // A channel of 200 under black at alpha 0.5 becomes 100.
        const float v = static_cast<float>(Channel(packed, i * 8)) * (1.0f - a) + std::clamp(over[i], 0.0f, 1.0f) * 255.0f * a;
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))) << (i * 8);
    }
    return out;
}

bool BackdropFold::TryFold(const UIDrawItem& item, float width, float height) {
    // A refusal leaves the sums unchanged, and the item is drawn as usual.
    if (!open_ || item.color.a <= 0.0f || !CoversScreen(item, width, height)) return false;
    const float a = std::min(item.color.a, 1.0f);
    const Vec3 rgb(std::clamp(item.color.r, 0.0f, 1.0f), std::clamp(item.color.g, 0.0f, 1.0f),
                   std::clamp(item.color.b, 0.0f, 1.0f));
    // Each layer weakens those beneath it: black then white, both at 0.5, give a premultiplied 0.5
    // and a share of 0.75.
    premultiplied_ = premultiplied_ * (1.0f - a) + rgb * a;
    share_ = share_ + a - share_ * a;
    return true;
}

Vec4 BackdropFold::tint() const {
    // Avoids dividing by zero; otherwise the division undoes the premultiplication, so 0.5 over
    // 0.75 gives about 0.67.
    if (share_ <= 0.0f) return Vec4(0);
    return Vec4(premultiplied_ / share_, share_);
}

}  // namespace sky
