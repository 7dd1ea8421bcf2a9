#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {
class Random;
class Transform;
class World;
}  // namespace sky

// Where the spawn managers put a new bonus: a random point over one of their spawn
// surfaces, kept a least distance from the bonuses already out.
namespace sky::bonusplace {

// Picks one surface uniformly; x and z uniform within its collider's world bounds,
// y its own height plus heightOffset. A surface without a collider gives its own
// position raised by heightOffset, and says so under logPrefix. Index of the surface
// picked in `surface` (-1 when none is usable).
Vec3 RandomPosition(Random& random, const std::vector<Ref<Transform>>& surfaces, float heightOffset,
                    std::string_view logPrefix, int& surface);

// World positions of the active objects with that tag whose name contains nameFilter
// (empty: any name).
std::vector<Vec3> TaggedPositions(World& world, std::string_view tag, std::string_view nameFilter);

// No point of `taken` lies closer to p than minDistance (straight-line, 3D).
bool FarFromAll(const Vec3& p, const std::vector<Vec3>& taken, float minDistance);

}  // namespace sky::bonusplace
