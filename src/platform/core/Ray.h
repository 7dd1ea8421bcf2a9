#pragma once
#include "platform/core/Math.h"

namespace sky {

// A half-line in world space. The direction is kept unit length.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(math::SafeNormalize(d, Vec3(0, 0, 1))) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sky
