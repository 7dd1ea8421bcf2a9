#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace sky {

// An axis-aligned rectangle: x, y is the minimum corner. In screen pixels and
// canvas units y grows upwards from the bottom-left corner.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr UIRect() = default;
    constexpr UIRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static UIRect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    // Edges count as inside, so a point on the border of two adjacent elements hits one of them.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const UIRect& o) const {
        return x <= o.xMax() && o.x <= xMax() && y <= o.yMax() && o.y <= yMax();
    }
    UIRect Intersect(const UIRect& o) const {
        Vec2 mn = glm::max(min(), o.min());
        Vec2 mx = glm::max(glm::min(max(), o.max()), mn);
        return MinMax(mn, mx);
    }
    // The same rectangle with y measured downwards from the top of an area `height` tall
    // (for drawers whose origin is the top-left corner).
    UIRect FlippedY(float areaHeight) const { return {x, areaHeight - y - height, width, height}; }

    bool operator==(const UIRect&) const = default;
};

// Distances in from each edge of an area, e.g. the screen's unsafe margins in pixels.
struct UIInsets {
    float left = 0, right = 0, bottom = 0, top = 0;

    bool IsZero() const { return left == 0 && right == 0 && bottom == 0 && top == 0; }
    // The part of `area` left inside the insets (never a negative size).
    UIRect Inside(const UIRect& area) const {
        Vec2 mn = area.min() + Vec2(left, bottom);
        Vec2 mx = glm::max(area.max() - Vec2(right, top), mn);
        return UIRect::MinMax(mn, mx);
    }
    bool operator==(const UIInsets&) const = default;
};

}  // namespace sky
