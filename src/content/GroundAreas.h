#pragma once

namespace sky {
class World;
}

namespace sky::content {

struct CityLayout;

// One ground area per district under "City/GroundAreas": "Ground1" (the start district,
// rows up to 1: entering it keeps the tutorial going), "Ground2" (rows 2 to 4) and
// "Ground3" (rows 5 on), each spanning the city's width. Each carries a
// GroundController, a flat MeshCollider that only marks its footprint (switched off:
// nothing collides with it) and its own "HeightBonuses" spawn manager.
void BuildGroundAreas(World& world, const CityLayout& layout);

}  // namespace sky::content
