#include "content/StreetMarkings.h"

#include <cmath>

namespace sky::content {
namespace {

struct FlatQuads {
    std::vector<Vec3> v;
    std::vector<uint32_t> t;
    float y;

    // An axis-aligned rectangle in XZ, wound to face +Y.
    void Add(float x0, float z0, float x1, float z1) {
        auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

// One street segment between two intersections, along Z when alongZ (else along X).
void Segment(FlatQuads& q, bool alongZ, float across, float from, float to, float crossingRadius) {
    const float half = CityLayout::kStreetWidth * 0.5f;
    const float crossing = 3.0f, stripe = 0.5f, dash = 3.0f, gap = 3.0f, line = 0.12f;
    auto rect = [&](float a0, float l0, float a1, float l1) {
        if (alongZ) q.Add(a0, l0, a1, l1);
        else q.Add(l0, a0, l1, a1);
    };
    // Zebra crossings at both ends, stripes running along the street.
    float mid = (from + to) * 0.5f;
    bool nearStart = std::sqrt(across * across + mid * mid) <= crossingRadius;
    for (float end : {from, to - crossing}) {
        if (!nearStart) break;
        for (float a = -half + 0.75f; a + stripe <= half - 0.5f; a += 1.0f)
            rect(across + a, end + 0.3f, across + a + stripe, end + crossing - 0.3f);
    }
    // Centre dashes between the crossings.
    float start = from + crossing + 1.5f, stop = to - crossing - 1.5f;
    for (float l = start; l + dash <= stop + 1e-3f; l += dash + gap)
        rect(across - line, l, across + line, l + dash);
}

}  // namespace

std::shared_ptr<Mesh> BuildStreetMarkings(const CityLayout& layout, float height, float crossingRadius) {
    (void)layout;  // the grid is fixed by CityLayout's constants today
    FlatQuads q{{}, {}, height};
    const float p = CityLayout::kPitch, b = CityLayout::kBlockSize * 0.5f;
    // Streets along Z run between columns, those along X between rows.
    for (int col = CityLayout::kMinColumn - 1; col <= CityLayout::kMaxColumn; ++col) {
        float x = (static_cast<float>(col) + 0.5f) * p;
        for (int row = CityLayout::kMinRow; row <= CityLayout::kMaxRow; ++row)
            Segment(q, true, x, static_cast<float>(row) * p - b, static_cast<float>(row) * p + b, crossingRadius);
    }
    for (int row = CityLayout::kMinRow - 1; row <= CityLayout::kMaxRow; ++row) {
        float z = (static_cast<float>(row) + 0.5f) * p;
        for (int col = CityLayout::kMinColumn; col <= CityLayout::kMaxColumn; ++col)
            Segment(q, false, z, static_cast<float>(col) * p - b, static_cast<float>(col) * p + b, crossingRadius);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "StreetMarkings";
    mesh->SetVertices(std::move(q.v));
    mesh->SetTriangles(std::move(q.t));
    mesh->SetNormals(std::vector<Vec3>(mesh->vertices().size(), Vec3(0, 1, 0)));
    return mesh;
}

}  // namespace sky::content
