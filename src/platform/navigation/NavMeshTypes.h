#pragma once
#include <string>

#include "platform/core/Math.h"

namespace sky {

// Result of a nearest-point query or a ray cast along the navigation mesh.
struct NavMeshHit {
    Vec3 position{0};
    Vec3 normal{0};      // ray casts: the wall that stopped the ray
    float distance = 0;  // from the query point
    bool hit = false;
};

enum class NavMeshPathStatus {
    PathComplete,  // reaches the destination
    PathPartial,   // the destination is cut off; the path ends at the nearest reachable point
    PathInvalid,   // no path
};

// Where a mesh came from: baked now, or a bake of the same input kept from before.
enum class NavMeshBakeSource { Baked, ProcessCache, DiskCache };

struct NavMeshBakeResult {
    bool ok = false;
    int tiles = 0;
    int polygons = 0;          // walkable polygons (enclosed floors left out)
    int skippedTriangles = 0;  // bad indices or non-finite vertices
    bool noGeometry = false;   // not one usable triangle was given
    double milliseconds = 0;
    NavMeshBakeSource source = NavMeshBakeSource::Baked;
    std::string error;  // why ok is false
};

}  // namespace sky
