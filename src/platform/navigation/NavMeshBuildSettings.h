#pragma once

namespace sky {

// How walkable voxels are grouped into regions before polygons are cut.
enum class NavMeshPartition {
    Watershed,  // the cleanest polygons, the slowest
    Monotone,   // fastest, long thin polygons
    Layers,     // between the two; no distance field
};

// How the walkable surface is voxelised and which agent it is carved for. The defaults
// bake a 600 m city with 150 m towers in 2.5-3 s on one core; tiles bake in parallel, so
// four cores bring it under a second and fifteen to about 0.35 s.
// Every field but maxThreads shapes the tiles and is part of the bake cache's key.
struct NavMeshBuildSettings {
    float cellSize = 0.25f;    // horizontal voxel, m: half the agent radius keeps the erosion exact
    float cellHeight = 0.2f;   // vertical voxel, m: half the climb so 0.4 m steps stay climbable
    float agentRadius = 0.5f;  // m, walls are eroded by this much
    float agentHeight = 2.0f;  // m, minimum headroom
    float agentMaxClimb = 0.4f;  // m, highest ledge walked up or down
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 128;        // cells per tile side (32 m at the default cell size)
    float maxEdgeLength = 12.0f;  // m, longest polygon edge along walls
    float maxSimplificationError = 1.3f;  // cells, contour deviation
    int minRegionSize = 8;     // cells per side; smaller islands are dropped
    int mergeRegionSize = 20;  // cells per side; smaller regions merge into neighbours
    float detailSampleDistance = 6.0f;  // cells between height samples, at least 1
    float detailSampleMaxError = 1.0f;  // cell heights
    // Layers: watershed costs twice as much on a city for no gain the crowd notices.
    NavMeshPartition partition = NavMeshPartition::Layers;
    // Recast's ledge filter trims one more cell at every drop; the radius erosion already
    // keeps agents off drops, so it is off by default and saves a sixth of the bake.
    bool filterLedges = false;
    // Drops the floor sealed inside closed solids (the ground under a building), found by
    // counting the surfaces straight above each polygon. Single-sided ceilings confuse it.
    bool cullEnclosedAreas = true;
#ifdef __EMSCRIPTEN__
    int maxThreads = 1;  // a web page has no threads: tiles bake one after another
#else
    int maxThreads = 0;  // tiles baked in parallel; 0: one per core this process may use
#endif
};

}  // namespace sky
