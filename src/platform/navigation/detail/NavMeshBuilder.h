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

// One bake in steps: Begin sets it up, then tiles are baked a slice at a time (Step, for a
// build without threads spreading a bake over frames) or all at once (RunParallel), and
// Finish bakes whatever is left and gathers the tiles in grid order: the same tiles however
// the work was cut.
class NavMeshSlicedBuild {
public:
    NavMeshSlicedBuild();
    ~NavMeshSlicedBuild();
    NavMeshSlicedBuild(const NavMeshSlicedBuild&) = delete;
    NavMeshSlicedBuild& operator=(const NavMeshSlicedBuild&) = delete;

    // False when there is nothing to bake; Finish then says why.
    bool Begin(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings);
    // Tiles until the time is up, at least one; true once none is left.
    bool Step(double milliseconds);
    void RunParallel(int threads);
    bool Finish(BakedTiles& out);

private:
    struct State;
    std::unique_ptr<State> state_;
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
