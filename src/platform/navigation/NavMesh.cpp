/*
 * Turns baked tiles into a Detour mesh with a query object and answers nearest-point,
 * random-point, path and ray questions on it. Bake runs the builder and hands its tiles to Adopt,
 * which sets up the mesh, then the query, then a list of walkable polygons with running area
 * totals. RandomPoint draws from that list, and isValid requires it to be non-empty. Path and ray
 * queries first snap onto the surface through NavMeshImpl::Nearest, whose visitor compares true 3D
 * distances.
 */
#include "platform/navigation/NavMesh.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/navigation/detail/NavMeshBuilder.h"
#include "platform/navigation/detail/NavMeshImpl.h"

namespace sky {
// The queries pass &v.x wherever Detour wants a float pointer, which works only while x, y and z
// lie back to back without padding.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "Detour reads Vec3 as three floats");

namespace {
// Node pool of the path search. A search that uses it up ends with the best partial path so far,
// so a reachable target can come back as PathPartial.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr float kMaxQueryExtent = 1e5f;

// Smallest number of bits whose power of two is at least v: 1 gives 0, 5 gives 3, 64 gives 6. v
// must not exceed 2^31, or the shift leaves the 32-bit range.
int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// NaN makes every comparison false, so without this test a NaN centre would slip past the range
// checks in Nearest.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Nearest point by true 3D distance; Detour's own findNearestPoly treats any point above a
// polygon within climb height as touching it, which is not what a radius query means.
class NearestQuery : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& q, const float* center) : q_(q), center_(center) {}
    // queryPolygons delivers polygons in batches, so the best candidate lives in members and
    // carries over from one call to the next.
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            // A wide search meets many polygons: one whose outline lies, seen from above,
            // farther off than the best point so far cannot hold a nearer one, and is
            // passed over without the exact (detail mesh) test.
            if (best && FlatDistanceSqr(*tile, *polys[i]) > bestDistSqr * (1 + kPruneSlack) + kPruneSlack) continue;
            float closest[3];
            if (dtStatusFailed(q_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
            const float d = dtVdistSqr(center_, closest);
            // Strictly less: of two equally near polygons the first one met stays.
            if (d < bestDistSqr) {
                bestDistSqr = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }
    // 0 is Detour's null reference. It holds back pruning until there is a first candidate, and
    // Nearest returns it for a miss.
    dtPolyRef best = 0;
    float bestDistSqr = 1e38f;
    float bestPoint[3] = {0, 0, 0};

private:
    // Serves as factor and as addend: a best squared distance of 4 gives a limit of 4.0005, and
    // one of 0 still gives 0.0001.
    static constexpr float kPruneSlack = 1e-4f;  // far above rounding: pruning never changes the answer

    // Squared distance in x and z from the centre to the box around the polygon's corners.
    float FlatDistanceSqr(const dtMeshTile& tile, const dtPoly& poly) const {
        float lo[2] = {1e38f, 1e38f}, hi[2] = {-1e38f, -1e38f};
        for (int k = 0; k < poly.vertCount; ++k) {
            // Vertices are packed as x, y, z triples. v[1], the height, stays out because the
            // bound is a flat one.
            const float* v = &tile.verts[poly.verts[k] * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // At most one difference is positive. For a box from 2 to 5, centre 0 gives 2, centre 7
        // gives 2, and centre 3 lies inside and gives 0. The box encloses the polygon, so the
        // result can only be too small, which costs an extra exact test but loses no candidate.
        const float dx = std::max({lo[0] - center_[0], 0.0f, center_[0] - hi[0]});
        const float dz = std::max({lo[1] - center_[2], 0.0f, center_[2] - hi[1]});
        return dx * dx + dz * dz;
    }

    const dtNavMeshQuery& q_;
    // Borrowed, not copied: the caller's vector must outlive the visitor.
    const float* center_;
};

// Area of one triangle of the fan around corner 0, with k from 2 to vertCount - 1; the fan covers
// the polygon because Detour's polygons are convex. dtTriArea2D returns twice the signed area seen
// from above, so legs of 3 and 4 give 12 and then 6, whatever the winding.
float FanArea(const dtMeshTile& tile, const dtPoly& poly, int k) {
    const float* a = &tile.verts[poly.verts[0] * 3];
    const float* b = &tile.verts[poly.verts[k - 1] * 3];
    const float* c = &tile.verts[poly.verts[k] * 3];
    return std::fabs(dtTriArea2D(a, b, c)) * 0.5f;
}
}  // namespace

// The extents only choose which polygons are examined, so the point found may lie outside the box;
// a caller with a strict radius must check the distance itself. On a miss it returns 0 and leaves
// point alone.
dtPolyRef NavMeshImpl::Nearest(const Vec3& center, const Vec3& extents, Vec3& point) const {
    if (!query || !Finite(center)) return 0;
    // Clip the search box to the mesh so a huge radius does not walk millions of empty tiles.
    const Vec3 ext = glm::clamp(extents, Vec3(0.001f), Vec3(kMaxQueryExtent));
    const Vec3 lo = glm::max(center - ext, boundsMin), hi = glm::min(center + ext, boundsMax);
    // A box wholly beside the mesh ends up inverted: centre 200 with extent 50 against a mesh
    // ending at 120 gives 150 > 120.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return 0;
    // Clipping moves the box, not the point measured from: centre 100 with extent 50 on a mesh
    // from 0 to 120 searches 50 to 120, so boxCenter is 85, while the visitor still gets 100. The
    // small padding keeps a box clipped to a plane from having no thickness.
    const Vec3 boxCenter = (lo + hi) * 0.5f, boxHalf = (hi - lo) * 0.5f + Vec3(0.001f);
    NearestQuery q(*query, &center.x);
    query->queryPolygons(&boxCenter.x, &boxHalf.x, &filter, &q);
    if (q.best) point = ToVec3(q.bestPoint);
    return q.best;
}

NavMesh::NavMesh() : impl_(std::make_unique<NavMeshImpl>()) {}
// Defined here because unique_ptr needs the complete NavMeshImpl to delete it, and the header only
// declares it.
NavMesh::~NavMesh() = default;

// The query holds a pointer to the mesh, so it goes first. The impl object itself stays, which
// keeps references taken through impl() valid.
void NavMesh::Clear() {
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->tiles = impl_->polygons = 0;
    impl_->randomPolys.clear();
    impl_->randomArea.clear();
}

bool NavMesh::isValid() const { return impl_->query && !impl_->randomPolys.empty(); }
int NavMesh::tileCount() const { return impl_->tiles; }
int NavMesh::polygonCount() const { return impl_->polygons; }
// The totals are cumulative, so the last one is the whole area.
float NavMesh::walkableArea() const { return impl_->randomArea.empty() ? 0.0f : impl_->randomArea.back(); }

// The old mesh is gone before the builder starts. The time set here covers building and adopting,
// replacing the shorter one Adopt measured.
NavMeshBakeResult NavMesh::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                const NavMeshBuildSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    Clear();
    BakedTiles baked;
    NavMeshBuilder::Build(vertices, indices, settings, baked);
    NavMeshBakeResult result = Adopt(baked);
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// Empties baked of each tile the mesh accepts, so the same tiles cannot be adopted twice. A
// failure at a later step ends in Clear, never in a half-built mesh.
NavMeshBakeResult NavMesh::Adopt(BakedTiles& baked) {
    const auto start = std::chrono::steady_clock::now();
    Clear();
    NavMeshBakeResult result;
    result.skippedTriangles = baked.skippedTriangles;
    result.noGeometry = baked.noGeometry;
    result.error = baked.error;
    bool ok = !baked.tiles.empty();  // the builder leaves no tiles whenever it fails

    NavMeshImpl& m = *impl_;
    if (ok) {
        // 20 tiles need 5 bits and 300 polygons 9, so the mesh gets room for 32 tiles of 512
        // polygons. The 14 bits used leave 18 for the salt; Detour demands at least 10, hence the
        // limit of 22.
        const int tileBits = CeilLog2(static_cast<unsigned>(baked.tiles.size()));
        const int polyBits = CeilLog2(static_cast<unsigned>(baked.maxPolygonsPerTile));
        // Polygon references are 32-bit: tile and polygon bits must leave room for the salt.
        if (tileBits + polyBits > 22) {
            result.error = "слишком много полигонов для 32-битных ссылок";
            ok = false;
        }
        dtNavMeshParams params{};
        params.orig[0] = baked.origin.x;
        params.orig[1] = baked.origin.y;
        params.orig[2] = baked.origin.z;
        params.tileWidth = params.tileHeight = baked.tileWorldSize;
        params.maxTiles = 1 << tileBits;
        params.maxPolys = 1 << polyBits;
        if (ok) {
            m.mesh.reset(dtAllocNavMesh());
            ok = m.mesh && dtStatusSucceed(m.mesh->init(&params));
        }
        for (size_t i = 0; ok && i < baked.tiles.size(); ++i) {
            BakedTile& t = baked.tiles[i];
            unsigned char* data = t.data.get();
            // DT_TILE_FREE_DATA makes the mesh free the buffer, so ownership is given up only once
            // addTile has succeeded. Releasing earlier would leak a refused tile.
            if (dtStatusSucceed(m.mesh->addTile(data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                t.data.release();  // the mesh owns it now
                ++m.tiles;
            }
        }
        if (ok) {
            m.query.reset(dtAllocNavMeshQuery());
            ok = m.query && dtStatusSucceed(m.query->init(m.mesh.get(), kQueryNodes));
        }
        if (!ok && result.error.empty()) result.error = "Detour не принял данные сетки";
    }
    if (ok) {
        // Polygons with the lowest flag bit set are walkable. The others stay in their tiles, but
        // filtered queries and the list below pass over them.
        m.filter.setIncludeFlags(1);
        m.filter.setExcludeFlags(0);
        m.boundsMin = baked.boundsMin;
        m.boundsMax = baked.boundsMax;
        const dtNavMesh& mesh = *m.mesh;
        float total = 0;
        for (int i = 0; i < mesh.getMaxTiles(); ++i) {
            const dtMeshTile* tile = mesh.getTile(i);
            // The tile count was rounded up to a power of two, so some slots may be empty and have
            // no header.
            if (!tile || !tile->header) continue;
            const dtPolyRef base = mesh.getPolyRefBase(tile);
            for (int j = 0; j < tile->header->polyCount; ++j) {
                const dtPoly& poly = tile->polys[j];
                if (poly.getType() != DT_POLYTYPE_GROUND) continue;
                // The polygon index fills the lowest bits of a reference, and the base has them at
                // zero.
                const dtPolyRef ref = base | static_cast<dtPolyRef>(j);
                // passFilter is inline in Detour's source, not its header: the same test by hand.
                if (!(poly.flags & m.filter.getIncludeFlags()) || (poly.flags & m.filter.getExcludeFlags())) continue;
                float area = 0;
                for (int k = 2; k < poly.vertCount; ++k) area += FanArea(*tile, poly, k);
                if (area <= 0) continue;
                total += area;
                // Parallel arrays: areas 2, 3 and 5 are stored as totals 2, 5 and 10, the
                // ascending order RandomPoint's binary search needs.
                m.randomPolys.push_back(ref);
                m.randomArea.push_back(total);
            }
        }
        m.polygons = static_cast<int>(m.randomPolys.size());
        if (m.randomPolys.empty()) {
            ok = false;
            result.error = "нет проходимых поверхностей";
        }
    }
    // Runs before the counts are copied, so a failed result reports zero tiles and polygons.
    if (!ok) Clear();
    result.ok = ok;
    result.tiles = impl_->tiles;
    result.polygons = impl_->polygons;
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!isValid() || !(maxDistance >= 0)) return false;
    Vec3 p;
    if (!impl_->Nearest(point, Vec3(maxDistance), p)) return false;
    const float d = glm::length(p - point);
    // The search box is larger than the sphere: with maxDistance 1, a point off by 0.9 in x and in
    // z is in the box but 1.27 away.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.normal = Vec3(0, 1, 0);
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::RandomPoint(Random& random, Vec3& out) const {
    // Always four draws, even before the mesh exists, so the sequence of a world's random
    // values depends neither on luck nor on when a bake finished.
    const float pickPoly = random.Value(), pickTri = random.Value();
    float s = random.Value(), t = random.Value();
    if (!isValid()) return false;
    const NavMeshImpl& m = *impl_;
    const float target = pickPoly * m.randomArea.back();
    // First total above the target: with totals 2, 5 and 10, a pick of 0.35 aims at 3.5 and gives
    // index 1, so a polygon's chance is proportional to its area.
    size_t i = static_cast<size_t>(std::upper_bound(m.randomArea.begin(), m.randomArea.end(), target) -
                                   m.randomArea.begin());
    // A target equal to the full total would give an index one past the end.
    i = std::min(i, m.randomPolys.size() - 1);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m.mesh->getTileAndPolyByRefUnsafe(m.randomPolys[i], &tile, &poly);
    float polyArea = 0;
    for (int k = 2; k < poly->vertCount; ++k) polyArea += FanArea(*tile, *poly, k);
    int k = 2;
    // Walks the fan until the summed area reaches the target. With triangles of 1 and 3 and a pick
    // of 0.5 the target is 2, so k moves on to 3. The bound on k stops rounding from running past
    // the last corner.
    for (float acc = FanArea(*tile, *poly, 2); k + 1 < poly->vertCount && acc < pickTri * polyArea;)
        acc += FanArea(*tile, *poly, ++k);
    // s and t cover a parallelogram; folding its far half back, as 0.8 and 0.7 to 0.2 and 0.3,
    // keeps the point in the triangle and the spread even.
    if (s + t > 1) {
        s = 1 - s;
        t = 1 - t;
    }
    const Vec3 a = ToVec3(&tile->verts[poly->verts[0] * 3]);
    const Vec3 b = ToVec3(&tile->verts[poly->verts[k - 1] * 3]);
    const Vec3 c = ToVec3(&tile->verts[poly->verts[k] * 3]);
    const Vec3 p = a + (b - a) * s + (c - a) * t;
    // p lies on the flat triangle between polygon corners; this lifts or lowers it to the detailed
    // surface.
    float onSurface[3];
    if (dtStatusFailed(m.query->closestPointOnPoly(m.randomPolys[i], &p.x, onSurface, nullptr))) return false;
    out = ToVec3(onSurface);
    return true;
}

// Works in two steps: findPath gives a corridor of polygons, then findStraightPath pulls a line
// tight through it. The status stays PathInvalid until both have succeeded.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, const Vec3& snapExtents, std::vector<Vec3>& corners,
                            NavMeshPathStatus* status) const {
    corners.clear();
    if (status) *status = NavMeshPathStatus::PathInvalid;
    if (!isValid()) return false;
    const NavMeshImpl& m = *impl_;
    Vec3 start, end;
    const dtPolyRef startRef = m.Nearest(from, snapExtents, start);
    const dtPolyRef endRef = m.Nearest(to, snapExtents, end);
    if (!startRef || !endRef) return false;
    std::array<dtPolyRef, kMaxPathPolys> path;
    int count = 0;
    if (dtStatusFailed(m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, path.data(), &count,
                                         kMaxPathPolys)) ||
        count == 0)
        return false;
    // findPath also succeeds when it cannot reach the goal, ending at the polygon nearest to it,
    // so only the last reference tells.
    const bool complete = path[static_cast<size_t>(count - 1)] == endRef;
    if (!complete) {
        float closest[3];
        m.query->closestPointOnPoly(path[static_cast<size_t>(count - 1)], &end.x, closest, nullptr);
        end = ToVec3(closest);
    }
    std::array<float, kMaxCorners * 3> verts;
    std::array<unsigned char, kMaxCorners> flags;
    std::array<dtPolyRef, kMaxCorners> refs;
    int n = 0;
    if (dtStatusFailed(m.query->findStraightPath(&start.x, &end.x, path.data(), count, verts.data(), flags.data(),
                                                 refs.data(), &n, kMaxCorners, 0)))
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back(ToVec3(&verts[static_cast<size_t>(i) * 3]));
    if (status) *status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return complete;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    if (!isValid() || !Finite(to)) return false;
    const NavMeshImpl& m = *impl_;
    Vec3 start;
    // Half sizes: the start may be up to 1 off sideways and 2 off in height.
    const dtPolyRef startRef = m.Nearest(from, Vec3(1, 2, 1), start);
    if (!startRef) {  // nowhere to walk from: stopped where it began
        hit.position = from;
        hit.hit = true;
        return true;
    }
    float t = 0, normal[3] = {0, 0, 0};
    std::array<dtPolyRef, kMaxPathPolys> path;
    int count = 0;
    if (dtStatusFailed(
            m.query->raycast(startRef, &start.x, &to.x, &m.filter, &t, normal, path.data(), &count, kMaxPathPolys)))
        return false;
    // t is the fraction of the way covered, and a huge value when nothing was hit. From x 0 to x
    // 10, a t of 0.4 stops at x 4.
    const bool blocked = t <= 1.0f;
    Vec3 p = blocked ? start + (to - start) * t : to;
    float h = p.y;
    // Detour's ray ignores height, so p.y is merely interpolated; the last polygon crossed gives
    // the real one. If that fails, the interpolated height stays.
    if (count > 0 && dtStatusSucceed(m.query->getPolyHeight(path[static_cast<size_t>(count - 1)], &p.x, &h))) p.y = h;
    hit.position = p;
    hit.normal = ToVec3(normal);
    // Measured from the snapped start, not from the point passed in.
    hit.distance = glm::length(p - start);
    hit.hit = blocked;
    return blocked;
}

}  // namespace sky
