#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshTypes.h"

namespace sky {

class NavCrowd;
class NavMesh;
class NavMeshAgent;

// Fills a triangle soup (three indices per triangle) with the static geometry on the
// given layers.
using NavGeometrySource =
    std::function<void(World&, uint32_t layerMask, std::vector<Vec3>& vertices, std::vector<int>& indices)>;

// The world's navigation: bakes the mesh when a scene has loaded, answers queries on it and
// drives the crowd of NavMeshAgents after Update.
//
// With asyncBake a scene load only starts the bake, on a thread of its own (without one, a
// few milliseconds of each frame's start from the second on): the first frame is drawn
// without waiting. The finished
// mesh is swapped in at the start of a frame, so nothing reads the mesh while it is built.
// Meanwhile agents stand where they are and plan the destinations they were given once the
// mesh is there; SamplePosition and RandomPoint answer false (RandomPoint still draws its
// values, so the world's random sequence does not depend on when the bake ends);
// CalculatePath and Raycast finish the bake first, since a "no" from them would read as
// "unreachable". A game that replays bit for bit keeps asyncBake off: agents then start
// on the mesh in the very first frame, however long the bake takes.
//
// Bakes are cached by a key of every input triangle and build setting: the last few in
// this process (a second world on the same city takes its mesh at once) and, with a
// cacheFolder, on disk. A cache file that does not read back whole is logged and rebuilt.
class NavigationSystem : public WorldSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    NavGeometrySource geometrySource;  // none: scene loads leave the mesh as it is
    uint32_t walkableLayerMask = 0xFFFFFFFFu;
    NavMeshBuildSettings settings;
    // Half sizes of the box searched for the mesh around a destination or a path end.
    Vec3 snapExtents{5.0f, 10.0f, 5.0f};
    bool asyncBake = false;
    // Off (a build without threads, the web): an asyncBake runs on the main thread from the
    // second frame after the load on, bakeSliceMs at the start of each frame (at least a tile).
#ifdef __EMSCRIPTEN__
    bool bakeOnWorker = false;
#else
    bool bakeOnWorker = true;
#endif
    double bakeSliceMs = 6.0;
    bool useCache = true;                // false: every bake from scratch (measuring the bake)
    std::filesystem::path cacheFolder;   // disk cache; empty: none
    // Files the folder keeps, the most recently written: a changed city's old meshes go.
    size_t cacheFilesKept = 8;

    // Replaces the mesh; agents are put back on it where they stood and re-plan.
    bool Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    // Bakes again from geometrySource, now.
    bool Rebake();
    // A bake is under way (asyncBake): no mesh yet.
    bool isBaking() const;
    // Finishes a bake under way and puts its mesh in place now; true with a mesh.
    bool WaitForBake();
    // Forgets the bakes this process keeps.
    static void ClearProcessCache();
    const NavMeshBakeResult& lastBake() const;
    bool hasNavMesh() const;
    const NavMesh& navMesh() const;
    NavMesh& navMesh();

    // Nearest mesh point within maxDistance of point; false beyond it.
    bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
    // Uniform over the walkable area, drawn from the world's Random.
    bool RandomPoint(Vec3& out);
    // True for a complete path; a partial one still fills corners (see NavMesh).
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                       NavMeshPathStatus* status = nullptr);
    bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit);
    int agentCount() const;
    // Agents standing alone with nothing to do sit the crowd's updates out, which leaves
    // every result as it would be; switched off only to compare.
    void SetCrowdResting(bool on);
    int restingAgentCount() const;  // in the last crowd update

    void OnFrameStart() override;
    void OnAfterUpdate() override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

private:
    friend class NavMeshAgent;
    NavCrowd& crowd();
    bool isLoading() const;
    bool BakeFrom(std::vector<Vec3> vertices, std::vector<int> indices, bool async);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
