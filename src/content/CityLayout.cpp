/*
 * Turns a seed into plain city data: a grid of blocks, the building lots on them and a few
 * landmark towers. One random stream feeds everything in a fixed order, so adding or moving a
 * single draw changes the buildings that come after it. Blocks are walked row by row and split
 * into lots, and each lot gets its size, height, colour and style; landmarks are raised in a
 * second pass.
 */
#include "content/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Random.h"

namespace sky::content {
namespace {

const Color kFacades[] = {
    {0.78f, 0.76f, 0.72f}, {0.66f, 0.68f, 0.72f}, {0.85f, 0.8f, 0.68f}, {0.72f, 0.5f, 0.4f},
    {0.55f, 0.62f, 0.7f},  {0.9f, 0.9f, 0.88f},   {0.6f, 0.56f, 0.52f}, {0.46f, 0.6f, 0.62f},
    {0.8f, 0.66f, 0.52f},  {0.5f, 0.52f, 0.58f},
};

// Height of a building at a distance from the start: low around the start area,
// towers further out, a few landmarks far above the rest.
float HeightFor(float distance, Random& rng) {
    if (distance < 75.0f) return rng.Range(6.0f, 14.0f);
    // At 225 m t is 0.5 and base about 66, giving heights of 36 to 89 m; from 375 m outwards base
    // stays at 128.
    float t = std::clamp((distance - 75.0f) / 300.0f, 0.0f, 1.0f);
    float base = 18.0f + std::pow(t, 1.2f) * 110.0f;
    return std::round(base * rng.Range(0.55f, 1.35f));
}

BuildingStyle StyleFor(float height, Random& rng) {
    // Heights from 40 to 70 draw nothing and are Office; others draw once, so the height also
    // decides how far the random stream advances.
    if (height > 70.0f && rng.Chance(0.5f)) return BuildingStyle::GlassTower;
    return height < 40.0f && rng.Chance(0.6f) ? BuildingStyle::Residential : BuildingStyle::Office;
}

}  // namespace

Vec2 CityLayout::minCorner() const {
    // Half a pitch past the outer block centres takes in half a street, which puts this corner at
    // (-275, -125).
    return {kMinColumn * kPitch - kPitch * 0.5f, kMinRow * kPitch - kPitch * 0.5f};
}
Vec2 CityLayout::maxCorner() const {
    return {kMaxColumn * kPitch + kPitch * 0.5f, kMaxRow * kPitch + kPitch * 0.5f};
}

CityLayout GenerateCityLayout(uint64_t seed) {
    CityLayout city;
    Random rng(seed);
    int index = 0;
    for (int row = CityLayout::kMinRow; row <= CityLayout::kMaxRow; ++row) {
        for (int col = CityLayout::kMinColumn; col <= CityLayout::kMaxColumn; ++col) {
            CityBlock block{col, row, Vec2(col * CityLayout::kPitch, row * CityLayout::kPitch), col == 0 && row == 0};
            city.blocks.push_back(block);
            // The start block is kept for its slab but draws nothing and gets no lots.
            if (block.isStartArea) continue;
            // Split the block into 1, 2 (either way) or 4 lots.
            int split = rng.Range(0, 4);
            int nx = (split == 1 || split == 3) ? 2 : 1;
            int nz = (split == 2 || split == 3) ? 2 : 1;
            const float inner = CityLayout::kBlockSize - 4.0f;  // pavement margin
            float lotW = inner / static_cast<float>(nx), lotD = inner / static_cast<float>(nz);
            for (int i = 0; i < nx; ++i) {
                for (int k = 0; k < nz; ++k) {
                    // With two lots across the 32 m inner width the centres fall at -8 and +8;
                    // with one, at 0.
                    Vec2 lotCenter = block.center + Vec2((static_cast<float>(i) + 0.5f) * lotW - inner * 0.5f,
                                                         (static_cast<float>(k) + 0.5f) * lotD - inner * 0.5f);
                    float w = std::round((lotW - 1.5f) * rng.Range(0.72f, 1.0f));
                    float d = std::round((lotD - 1.5f) * rng.Range(0.72f, 1.0f));
                    float h = HeightFor(glm::length(lotCenter), rng);
                    BuildingLot lot;
                    char name[32];
                    std::snprintf(name, sizeof name, "Skyscraper_%03d", ++index);
                    lot.name = name;
                    lot.base = Vec3(lotCenter.x, CityLayout::kPavementHeight, lotCenter.y);
                    lot.size = Vec3(std::max(6.0f, w), h, std::max(6.0f, d));
                    lot.color = kFacades[rng.Range(0, static_cast<int>(std::size(kFacades)))];
                    lot.style = StyleFor(h, rng);
                    city.buildings.push_back(lot);
                }
            }
        }
    }
    // Landmarks: the single-lot blocks farthest out get towers well above the skyline.
    std::vector<BuildingLot*> far;
    // A width and depth of 24 need an unsplit block, since half a block gives at most about 15 m.
    // The pointers stay valid because nothing is added to buildings from here on.
    for (auto& b : city.buildings)
        if (b.base.z > 250.0f && b.size.x >= 24.0f && b.size.z >= 24.0f) far.push_back(&b);
    for (size_t i = 0; i < far.size() && i < 4; ++i) {
        far[i]->size.y = std::round(rng.Range(165.0f, 230.0f));
        far[i]->style = BuildingStyle::GlassTower;
    }
    return city;
}

}  // namespace sky::content
