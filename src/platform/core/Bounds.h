/*
 * Box arithmetic on a centre and half extents, so containment and overlap become one absolute
 * difference compared per axis, touching faces included. Growing a box goes through its min and
 * max corners and rebuilds it with FromMinMax.
 */
#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace sky {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 d = glm::abs(o.center - center);
        Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // A default box is the point at the origin, so growing one keeps the origin inside.
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    // The box that holds this one after an affine transform.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1));
        Vec3 e(0);
        // Each transformed axis adds its absolute reach: extents (2, 1, 1) turned 90 degrees about
        // z become (1, 2, 1).
        for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * extents[col];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

}  // namespace sky
