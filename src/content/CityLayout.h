#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sky::content {

// Facade families; each has its own shared material (window rhythm and glass).
enum class BuildingStyle { Office, Residential, GlassTower };

struct BuildingLot {
    std::string name;
    Vec3 base;  // centre of the footprint at pavement level
    Vec3 size;  // width (X), height (Y), depth (Z)
    Color color;
    BuildingStyle style = BuildingStyle::Office;
};

// A city block: a raised pavement slab with buildings on it.
struct CityBlock {
    int column = 0, row = 0;
    Vec2 center;     // XZ
    bool isStartArea = false;
};

// The streets run between blocks on a square grid; the start area is the block at
// the origin and the city rises with distance from it.
struct CityLayout {
    static constexpr float kBlockSize = 36.0f;
    static constexpr float kStreetWidth = 14.0f;
    static constexpr float kPitch = kBlockSize + kStreetWidth;
    static constexpr float kPavementHeight = 0.25f;
    static constexpr int kMinColumn = -5, kMaxColumn = 5;
    static constexpr int kMinRow = -2, kMaxRow = 8;

    std::vector<CityBlock> blocks;
    std::vector<BuildingLot> buildings;

    // XZ rectangle covered by blocks and streets.
    Vec2 minCorner() const;
    Vec2 maxCorner() const;
};

constexpr uint64_t kDefaultCitySeed = 20240611;

// The same city for the same seed, on every machine.
CityLayout GenerateCityLayout(uint64_t seed = kDefaultCitySeed);

}  // namespace sky::content
