/*
 * Turns a triangle soup into Detour tile data, one square of a grid at a time. Begin comes first:
 * it checks the settings, cleans the soup and lists the triangles near each tile. Step bakes in
 * slices on the calling thread and RunParallel uses a pool; both draw tile numbers from the same
 * atomic counter and fill one slot per tile, so a bake may start with one and go on with the
 * other. Finish bakes what is left and gathers the slots in grid order. When Begin fails, the
 * later calls bake nothing and Finish hands back the reason.
 */
#include "platform/navigation/detail/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace sky {

// The bytes come from dtCreateNavMeshData, which allocates through Detour's own allocator, so they
// have to go back through dtFree and not delete[].
void DetourBlobDeleter::operator()(unsigned char* p) const { dtFree(p); }

namespace {

// Keeps Recast's first error so the bake can say why a tile failed.
class Context : public rcContext {
public:
    // Logging must be on or rcContext drops messages before they reach doLog. The timers are off
    // because nothing here reads them.
    Context() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    // Warnings and progress are ignored. BakeTile clears firstError before each tile, which is
    // what lets one context serve many tiles without passing on an old message.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// Recast's objects must be freed by the function that matches their allocator. With these deleters
// BuildTile can return from the middle of the pipeline without leaking a stage.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The flag bit of a polygon agents may walk on. NavCrowd::InitCrowd includes the same bit in the
// crowd's filter, so the two values must change together.
constexpr unsigned short kWalkFlag = 1;
// Ceiling for tilesX * tilesZ. Begin reaches it by enlarging the tiles, not by refusing large
// worlds.
constexpr int kMaxTiles = 4096;

// The cleaned soup, shared read-only by every tile worker.
struct Soup {
    // Every input vertex is copied, even one no triangle uses, so that the indices in tris keep
    // their input numbering.
    std::vector<float> verts;                // xyz
    std::vector<int> tris;                   // three indices per valid triangle
    std::vector<unsigned char> areas;        // one per triangle
    // Row by row: tile (tx, tz) is entry tz * tilesX + tx. The values are triangle numbers after
    // cleaning, so triangle t has its corners at tris[t * 3] and its area at areas[t].
    std::vector<std::vector<int>> tileTris;  // triangles touching each tile or its border
    rcConfig cfg{};
    Vec3 bmin{0}, bmax{0};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;
    // How far above the tested point a surface must lie to count as a crossing.
    float enclosureMargin = 0;
    bool cullEnclosed = true;
    bool filterLedges = false;
    NavMeshPartition partition = NavMeshPartition::Watershed;
};

// Counts the surfaces straight above a point: an odd count means the point lies inside
// a closed solid. Vertical faces have no footprint and never count.
bool InsideSolid(const Soup& s, const std::vector<int>& candidates, float px, float py, float pz) {
    // A point on the ground inside a closed box has just the lid above it: one crossing, enclosed.
    // Under a box that hangs in the air it has the underside and the lid: two crossings, open. The
    // tile's own triangle list is enough, as it holds whatever has a footprint over the tile.
    int crossings = 0;
    for (int t : candidates) {
        const float* a = &s.verts[static_cast<size_t>(s.tris[t * 3]) * 3];
        const float* b = &s.verts[static_cast<size_t>(s.tris[t * 3 + 1]) * 3];
        const float* c = &s.verts[static_cast<size_t>(s.tris[t * 3 + 2]) * 3];
        // Twice the signed area of the triangle seen from above. Near zero means a vertical face,
        // which would also make the division below meaningless.
        float area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
        if (std::fabs(area) < 1e-6f) continue;
        float wa = (b[0] - px) * (c[2] - pz) - (c[0] - px) * (b[2] - pz);
        float wb = (c[0] - px) * (a[2] - pz) - (a[0] - px) * (c[2] - pz);
        // The three weights add up to the area, so the last one follows from the other two.
        float wc = area - wa - wb;
        // Flips everything for the opposite winding, so one sign test serves both.
        if (area < 0) {
            area = -area;
            wa = -wa;
            wb = -wb;
            wc = -wc;
        }
        if (wa < 0 || wb < 0 || wc < 0) continue;
        float y = (wa * a[1] + wb * b[1] + wc * c[1]) / area;
        // The margin keeps the floor under the point from counting as its own roof: polygon
        // heights are rounded to cells and may lie slightly below the real surface.
        if (y > py + s.enclosureMargin) ++crossings;
    }
    return (crossings & 1) != 0;
}

// Three interior points of the convex polygon, nudged off the voxel grid so they never sit
// exactly on a triangle edge; the majority decides.
bool PolygonEnclosed(const Soup& s, const std::vector<int>& candidates, const rcPolyMesh& pm, int poly) {
    // Each polygon takes nvp vertex indices followed by nvp neighbour entries, hence the stride of
    // nvp * 2. Unused vertex slots hold RC_MESH_NULL_IDX.
    const unsigned short* p = &pm.polys[poly * pm.nvp * 2];
    float pts[DT_VERTS_PER_POLYGON][3];
    int n = 0;
    float c[3] = {0, 0, 0};
    for (int j = 0; j < pm.nvp && p[j] != RC_MESH_NULL_IDX; ++j, ++n) {
        const unsigned short* v = &pm.verts[p[j] * 3];
        pts[n][0] = pm.bmin[0] + v[0] * pm.cs;
        pts[n][1] = pm.bmin[1] + v[1] * pm.ch;
        pts[n][2] = pm.bmin[2] + v[2] * pm.cs;
        for (int k = 0; k < 3; ++k) c[k] += pts[n][k];
    }
    if (n < 3) return false;
    for (float& k : c) k /= static_cast<float>(n);
    const float nudgeX = 0.0123457f * pm.cs, nudgeZ = 0.0318309f * pm.cs;
    int votes = 0;
    // The first sample is the centre, the other two lie halfway from it to the first two corners.
    // Convexity keeps all three inside the polygon.
    for (int i = 0; i < 3; ++i) {
        float x = c[0], y = c[1], z = c[2];
        if (i > 0) {
            x = (x + pts[i - 1][0]) * 0.5f;
            y = (y + pts[i - 1][1]) * 0.5f;
            z = (z + pts[i - 1][2]) * 0.5f;
        }
        if (InsideSolid(s, candidates, x + nudgeX, y, z + nudgeZ)) ++votes;
    }
    return votes >= 2;
}

// One tile through the whole Recast pipeline. Returns false on a Recast failure; an empty
// tile is a success with no data.
bool BuildTile(const Soup& s, int tx, int tz, Context& ctx, BakedTile& out) {
    const std::vector<int>& list = s.tileTris[static_cast<size_t>(tz * s.tilesX + tx)];
    if (list.empty()) return true;
    rcConfig cfg = s.cfg;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The field is wider than the tile by the border on each side, so neighbouring tiles see the
    // same geometry along their shared edge. With bmin.x 0, tiles of 10 m and a border of 1 m,
    // tile 2 spans 19 to 31.
    cfg.bmin[0] = s.bmin.x + static_cast<float>(tx) * s.tileWorld - border;
    cfg.bmin[1] = s.bmin.y;
    cfg.bmin[2] = s.bmin.z + static_cast<float>(tz) * s.tileWorld - border;
    cfg.bmax[0] = s.bmin.x + static_cast<float>(tx + 1) * s.tileWorld + border;
    cfg.bmax[1] = s.bmax.y;
    cfg.bmax[2] = s.bmin.z + static_cast<float>(tz + 1) * s.tileWorld + border;

    // Recast wants the triangles in one contiguous array, so the tile's share is copied. The
    // vertices are not: the indices still point into the whole soup, which is why the full vertex
    // count is passed below.
    std::vector<int> tris(list.size() * 3);
    std::vector<unsigned char> areas(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        for (int k = 0; k < 3; ++k) tris[i * 3 + k] = s.tris[static_cast<size_t>(list[i]) * 3 + k];
        areas[i] = s.areas[static_cast<size_t>(list[i])];
    }

    std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const int nverts = static_cast<int>(s.verts.size() / 3);
    if (!rcRasterizeTriangles(&ctx, s.verts.data(), nverts, tris.data(), areas.data(), static_cast<int>(list.size()),
                              *hf, cfg.walkableClimb))
        return false;
    // This filter makes low steps walkable again, so it has to run before the filters that take
    // walkability away; run later, it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    if (s.filterLedges) rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
    // The compact field has its own copy of what it needs. Freeing the spans here lowers the peak
    // memory while several tiles bake at once.
    hf.reset();
    // Pulls the walkable area in from walls and drops by the agent's radius, so an agent's centre
    // may go right up to a polygon's edge.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // Stays false for a partition value the switch does not know, which then counts as a failed
    // tile. Only the watershed needs the distance field built first.
    bool regions = false;
    switch (s.partition) {
        case NavMeshPartition::Watershed:
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!regions) return false;

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    // Nothing walkable was left: out keeps its null data, and Finish passes over the tile without
    // an error.
    if (cset->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    if (pmesh->npolys == 0) return true;
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    chf.reset();
    cset.reset();

    // Detour's filters skip polygons whose flags are zero, so enclosed floors stay in the
    // tile (its polygon numbering needs them) but nothing ever walks on them.
    int walkable = 0;
    // pmesh flags are decided here, before the Detour data is made, because dtCreateNavMeshData
    // copies them into the tile.
    for (int i = 0; i < pmesh->npolys; ++i) {
        bool walk = pmesh->areas[i] == RC_WALKABLE_AREA;
        if (walk && s.cullEnclosed && PolygonEnclosed(s, list, *pmesh, i)) walk = false;
        pmesh->flags[i] = walk ? kWalkFlag : 0;
        if (walk) ++walkable;
    }
    if (walkable == 0) return true;

    // The params only borrow the arrays of pmesh and dmesh, so both must live until
    // dtCreateNavMeshData has copied them. Zeroed fields leave the optional off-mesh links out.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Sizes go back to world units from the rounded cells: a height of 1.9 with cells of 0.2
    // became 10 cells and is stored as 2.0.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // The mesh's own bounds, not cfg's: Recast has already taken the border off them, and Detour
    // needs the bare tile square.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Detour does not log through the context, so without this text the tile would fail with no
    // reason of its own.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        if (ctx.firstError.empty()) ctx.firstError = "dtCreateNavMeshData";
        return false;
    }
    out.x = tx;
    out.y = tz;
    out.data.reset(data);
    out.size = size;
    // Counts enclosed polygons too, since Finish sizes maxPolygonsPerTile from it and they take up
    // polygon numbers as well.
    out.polygons = pmesh->npolys;
    out.walkablePolygons = walkable;
    return true;
}

bool ValidSettings(const NavMeshBuildSettings& s) {
    auto finite = [](float v) { return std::isfinite(v); };
    return finite(s.cellSize) && s.cellSize >= 0.01f && finite(s.cellHeight) && s.cellHeight >= 0.01f &&
           finite(s.agentHeight) && s.agentHeight > 0 && finite(s.agentRadius) && s.agentRadius >= 0 &&
           finite(s.agentMaxClimb) && s.agentMaxClimb >= 0 && finite(s.agentMaxSlope) && s.agentMaxSlope > 0 &&
           s.agentMaxSlope < 90 && s.tileSize >= 16 && s.tileSize <= 1024 && finite(s.maxEdgeLength) &&
           s.maxEdgeLength >= 0 && finite(s.maxSimplificationError) && s.maxSimplificationError >= 0 &&
           s.minRegionSize >= 0 && s.mergeRegionSize >= 0 && finite(s.detailSampleDistance) && s.detailSampleDistance >= 1 &&
           finite(s.detailSampleMaxError) && s.detailSampleMaxError >= 0;
}

// Copies the valid triangles, marks the walkable ones by slope (either winding counts as
// up: colliders do not agree on one) and finds the bounds.
void CleanSoup(const std::vector<Vec3>& vertices, const std::vector<int>& indices, float maxSlope, Soup& s,
               int& skipped) {
    // One or two leftover indices count as a single skipped triangle: 10 indices give three
    // triangles and one skip.
    skipped = indices.size() % 3 != 0 ? 1 : 0;
    // Compared with the upward share of the normal. At a limit of 45 degrees the cosine is about
    // 0.707: a face tilted by 30 gives 0.866 and is walkable, one tilted by 60 gives 0.5 and is
    // not.
    const float walkableCos = std::cos(maxSlope * math::kDeg2Rad);
    const int nv = static_cast<int>(vertices.size());
    s.verts.resize(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        s.verts[i * 3] = vertices[i].x;
        s.verts[i * 3 + 1] = vertices[i].y;
        s.verts[i * 3 + 2] = vertices[i].z;
    }
    bool first = true;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) {
            ++skipped;
            continue;
        }
        const Vec3 &a = vertices[static_cast<size_t>(i0)], &b = vertices[static_cast<size_t>(i1)],
                   &c = vertices[static_cast<size_t>(i2)];
        // A single NaN or infinity spoils the whole sum, so one test covers nine coordinates.
        if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) {
            ++skipped;
            continue;
        }
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-9f) continue;  // degenerate: nothing to rasterise
        s.tris.insert(s.tris.end(), {i0, i1, i2});
        // Steep triangles stay in the soup with a null area: they still block the way and still
        // count as surfaces in InsideSolid.
        s.areas.push_back(std::fabs(n.y) / len > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA);
        for (const Vec3* v : {&a, &b, &c}) {
            // The bounds grow from kept triangles alone, so a stray unused vertex cannot stretch
            // the grid.
            if (first) {
                s.bmin = s.bmax = *v;
                first = false;
            }
            s.bmin = glm::min(s.bmin, *v);
            s.bmax = glm::max(s.bmax, *v);
        }
    }
}

}  // namespace

int NavMeshBuilder::UsableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // the page runs on one thread
#else
#ifdef __linux__
    // The cores this process may run on: a container or `taskset` grants fewer than the
    // machine has, and more threads than that only take turns.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    // hardware_concurrency may return 0 when it does not know, hence the floor of one.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

// The bake's set-up, its tiles as they come and whatever went wrong before the first.
struct NavMeshSlicedBuild::State {
    Soup s;
    BakedTiles early;  // skipped triangles, and the reason when Begin found nothing to bake
    // Set at the end of a successful Begin and cleared by Finish; Step and RunParallel do nothing
    // without it.
    bool ready = false;
    int tileCount = 0;
    // Sized before the first tile is baked and not resized during the bake, so workers can write
    // to different slots without a lock.
    std::vector<BakedTile> results;
    std::vector<std::string> errors;
    // Hands each tile to one taker. It may end above tileCount, as every worker draws one number
    // too many before it stops.
    std::atomic<int> next{0};
    Context ctx;  // the slices' own; threads bring theirs

    // A failed tile does not stop the others. The fallback text matters: Finish takes an empty
    // error for success.
    void BakeTile(int i, Context& c) {
        c.firstError.clear();
        if (!BuildTile(s, i % s.tilesX, i / s.tilesX, c, results[static_cast<size_t>(i)]))
            errors[static_cast<size_t>(i)] = c.firstError.empty() ? "Recast" : c.firstError;
    }
    // One worker of a parallel bake: tiles until none is left.
    void Work() {
        Context c;
        for (int i = next++; i < tileCount; i = next++) BakeTile(i, c);
    }
};

NavMeshSlicedBuild::NavMeshSlicedBuild() : state_(std::make_unique<State>()) {}
// Defined here because State is a complete type only in this file, and the unique_ptr needs that
// to delete it.
NavMeshSlicedBuild::~NavMeshSlicedBuild() = default;

// Call it once per object: CleanSoup appends to the soup and the tile counter is not rewound.
bool NavMeshSlicedBuild::Begin(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                               const NavMeshBuildSettings& st) {
    BakedTiles& out = state_->early;
    Soup& s = state_->s;
    if (!ValidSettings(st)) {
        out.error = "некорректные параметры сборки";
        return false;
    }
    CleanSoup(vertices, indices, st.agentMaxSlope, s, out.skippedTriangles);
    if (s.tris.empty()) {
        out.noGeometry = true;
        out.error = "нет геометрии";
        return false;
    }
    s.bmax.y += 1.0f;  // headroom above the highest roof
    // Recast rounds a surface up to the next cell top. Align the cells so that heights on
    // the cell grid (whole metres included) land a hair below a top instead of a cell above.
    s.bmin.y = (std::floor(s.bmin.y / st.cellHeight) - 1.0f) * st.cellHeight + 1e-3f;
    // Recast keeps span heights in narrow bit fields, so a taller soup would not fit. Larger cells
    // raise the limit.
    if ((s.bmax.y - s.bmin.y) / st.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        out.error = "геометрия слишком высокая для высоты ячейки";
        return false;
    }

    rcConfig& cfg = s.cfg;
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent is not led into gaps too
    // tight or onto steps too high. A climb of 0.5 with cells of 0.2 gives 2 cells, or 0.4.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(st.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = st.maxSimplificationError;
    // The settings give the side of a square in cells, Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = st.minRegionSize * st.minRegionSize;
    cfg.mergeRegionArea = st.mergeRegionSize * st.mergeRegionSize;
    // Also the size of the corner array in PolygonEnclosed, which a larger value would overrun.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * st.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * st.detailSampleMaxError;
    // Erosion eats walkableRadius cells in from the field's edge as well; the border keeps that
    // loss outside the tile, with three cells to spare.
    cfg.borderSize = cfg.walkableRadius + 3;

    const int cellsX = std::max(1, static_cast<int>(std::ceil((s.bmax.x - s.bmin.x) / cfg.cs)));
    const int cellsZ = std::max(1, static_cast<int>(std::ceil((s.bmax.z - s.bmin.z) / cfg.cs)));
    int tileSize = st.tileSize;
    // Rounds up: 100 cells in tiles of 64 make 2. It captures tileSize by reference, so the loop
    // sees each doubling: 6400 by 6400 cells need 10000 tiles of 64, but 2500 of 128, which fits.
    auto tilesOf = [&](int cells) { return (cells + tileSize - 1) / tileSize; };
    while (static_cast<int64_t>(tilesOf(cellsX)) * tilesOf(cellsZ) > kMaxTiles) tileSize *= 2;
    cfg.tileSize = tileSize;
    cfg.width = cfg.height = tileSize + cfg.borderSize * 2;
    s.tilesX = tilesOf(cellsX);
    s.tilesZ = tilesOf(cellsZ);
    s.tileWorld = static_cast<float>(tileSize) * cfg.cs;
    s.enclosureMargin = std::max(st.agentMaxClimb, cfg.ch * 2);
    s.cullEnclosed = st.cullEnclosedAreas;
    s.filterLedges = st.filterLedges;
    s.partition = st.partition;

    // Bin every triangle into the tiles its footprint (plus the border) touches.
    s.tileTris.resize(static_cast<size_t>(s.tilesX * s.tilesZ));
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    for (size_t t = 0; t < s.areas.size(); ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &s.verts[static_cast<size_t>(s.tris[t * 3 + k]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // The clamp brings borders that reach past the grid back to the outer tiles. With tiles of
        // 10 m and a border of 1 m, a triangle from 9.5 to 9.8 goes into tiles 0 and 1.
        auto tileIndex = [&](float w, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((w - origin) / s.tileWorld)), 0, count - 1);
        };
        const int x0 = tileIndex(minX - border, s.bmin.x, s.tilesX), x1 = tileIndex(maxX + border, s.bmin.x, s.tilesX);
        const int z0 = tileIndex(minZ - border, s.bmin.z, s.tilesZ), z1 = tileIndex(maxZ + border, s.bmin.z, s.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                s.tileTris[static_cast<size_t>(z * s.tilesX + x)].push_back(static_cast<int>(t));
    }

    state_->tileCount = s.tilesX * s.tilesZ;
    state_->results.resize(static_cast<size_t>(state_->tileCount));
    state_->errors.resize(static_cast<size_t>(state_->tileCount));
    state_->ready = true;
    return true;
}

// Returns true as well when Begin failed, so a caller that loops until true still gets to Finish
// and its error. The clock is read after a tile, so a budget of zero bakes one and a slow tile may
// overrun.
bool NavMeshSlicedBuild::Step(double milliseconds) {
    State& st = *state_;
    if (!st.ready) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
    do {
        const int i = st.next++;
        if (i >= st.tileCount) return true;
        st.BakeTile(i, st.ctx);
    } while (std::chrono::steady_clock::now() < until);
    return st.next >= st.tileCount;
}

// Blocks until the remaining tiles are done. The thread count is held to 16 and to the tiles left,
// so no thread starts without work in sight.
void NavMeshSlicedBuild::RunParallel(int threads) {
    State& st = *state_;
    if (!st.ready) return;
    // Tiles are independent: bake them in parallel, then keep them in grid order so the
    // result never depends on the thread schedule.
    threads = std::clamp(threads, 1, std::min(16, std::max(1, st.tileCount - st.next)));
    // A single worker runs on the calling thread, which also serves platforms where UsableCores
    // returns 1.
    if (threads == 1) {
        st.Work();
        return;
    }
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(&State::Work, &st);
    for (auto& t : pool) t.join();
}

bool NavMeshSlicedBuild::Finish(BakedTiles& out) {
    State& st = *state_;
    // Moved before the ready test, so the skipped count and Begin's error reach the caller even
    // when nothing was baked.
    out = std::move(st.early);
    if (!st.ready) return false;
    RunParallel(1);  // whatever the slices left
    const Soup& s = st.s;
    out.origin = s.bmin;
    out.boundsMin = s.bmin;
    out.boundsMax = s.bmax;
    out.tileWorldSize = s.tileWorld;
    for (int i = 0; i < st.tileCount; ++i) {
        BakedTile& r = st.results[static_cast<size_t>(i)];
        // Keeps the first error in grid order, whichever thread met it first. The other tiles are
        // still collected, so error may be set although Finish returns true.
        if (out.error.empty() && !st.errors[static_cast<size_t>(i)].empty())
            out.error = "тайл " + std::to_string(i % s.tilesX) + "," + std::to_string(i / s.tilesX) + ": " +
                        st.errors[static_cast<size_t>(i)];
        // Empty and failed tiles both end here, with null data.
        if (!r.data) continue;
        out.maxPolygonsPerTile = std::max(out.maxPolygonsPerTile, r.polygons);
        out.walkablePolygons += r.walkablePolygons;
        out.tiles.push_back(std::move(r));
    }
    // The tiles have been moved out, so a second Finish returns false instead of collecting empty
    // slots.
    st.ready = false;
    if (out.tiles.empty()) {
        if (out.error.empty()) out.error = "нет проходимых поверхностей";
        return false;
    }
    return true;
}

bool NavMeshBuilder::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavMeshBuildSettings& st, BakedTiles& out) {
    NavMeshSlicedBuild build;
    // Begin's failure needs no branch of its own: Finish returns false and carries the reason. A
    // maxThreads of zero or less means as many workers as there are usable cores.
    if (build.Begin(vertices, indices, st)) build.RunParallel(st.maxThreads > 0 ? st.maxThreads : UsableCores());
    return build.Finish(out);
}

}  // namespace sky
