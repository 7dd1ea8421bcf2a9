#pragma once
// Internal to the navigation module: the Detour objects behind NavMesh.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace sky {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

struct NavMeshImpl {
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    dtQueryFilter filter;  // walkable flag only: enclosed floors carry no flags
    Vec3 boundsMin{0}, boundsMax{0};  // of the baked geometry
    int tiles = 0;
    int polygons = 0;
    // Walkable polygons with their running area, for uniform random points.
    std::vector<dtPolyRef> randomPolys;
    std::vector<float> randomArea;

    // Nearest walkable point by true distance inside a box of half sizes `extents`.
    dtPolyRef Nearest(const Vec3& center, const Vec3& extents, Vec3& point) const;
};

inline Vec3 ToVec3(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace sky
