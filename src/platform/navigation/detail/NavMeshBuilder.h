#pragma once
// Internal to the navigation module: turns a triangle soup into Detour tile data.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"

namespace sky {

struct DetourBlobDeleter {
    void operator()(unsigned char* p) const;
};
using DetourBlob = std::unique_ptr<unsigned char, DetourBlobDeleter>;

struct BakedTile {
    int x = 0;
    int y = 0;
    DetourBlob data;
    int size = 0;
    int polygons = 0;          // all polygons of the tile
    int walkablePolygons = 0;  // without the enclosed ones
};

struct BakedTiles {
    std::vector<BakedTile> tiles;  // row by row, empty tiles left out
    Vec3 origin{0};
    Vec3 boundsMin{0}, boundsMax{0};
    float tileWorldSize = 0;
    int maxPolygonsPerTile = 0;
    int walkablePolygons = 0;
    int skippedTriangles = 0;
    bool noGeometry = false;  // not one valid triangle
    std::string error;
};

class NavMeshBuilder {
public:
    // False with out.error set when nothing walkable comes out of the geometry.
    static bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                      const NavMeshBuildSettings& settings, BakedTiles& out);
    // Threads a bake uses when the settings leave it open: the cores of the process's
    // affinity mask, one on the web.
    static int UsableCores();
};

}  // namespace sky
