#pragma once
// Small walkable scenes for the navigation tests, fed to the bake as triangle soups.
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/TriangleSoup.h"

namespace sky::test {

// A ground slab of the given side, its top at y = 0.
inline TriangleSoup GroundSoup(float side) {
    TriangleSoup s;
    s.AddBox({0, -0.5f, 0}, {side, 1.0f, side});
    return s;
}

// 40 m square with a wall across the middle: x in [-1, 1], z in [-12, 12], 3 m tall.
constexpr float kWallHalfX = 1.0f, kWallHalfZ = 12.0f;
inline TriangleSoup ObstacleSoup() {
    TriangleSoup s = GroundSoup(40);
    s.AddBox({0, 1.5f, 0}, {2 * kWallHalfX, 3, 2 * kWallHalfZ});
    return s;
}

// 60 m square with a 16 m x 16 m building, 10 m tall, at the centre; with a ramp, a 4 m wide
// slope runs from the roof's +x edge down to the ground at x = 33 (the ground is then 80 m).
constexpr float kRoofY = 10.0f, kBuildingHalf = 8.0f;
inline TriangleSoup RooftopSoup(bool ramp = false) {
    TriangleSoup s = GroundSoup(ramp ? 80.0f : 60.0f);
    s.AddBox({0, kRoofY * 0.5f, 0}, {2 * kBuildingHalf, kRoofY, 2 * kBuildingHalf});
    if (ramp) s.AddQuad({kBuildingHalf, kRoofY, -2}, {kBuildingHalf, kRoofY, 2}, {33, 0, 2}, {33, 0, -2});
    return s;
}

inline NavigationSystem& Nav(World& w) { return *w.GetSystem<NavigationSystem>(); }

// Scene loads bake from this soup from now on.
inline void UseGeometry(World& w, const TriangleSoup& soup) {
    Nav(w).geometrySource = [soup](World&, uint32_t, std::vector<Vec3>& v, std::vector<int>& i) {
        v = soup.vertices;
        i = soup.indices;
    };
}

inline NavMeshAgent* SpawnAgent(World& w, const std::string& name, const Vec3& at) {
    GameObject* g = w.CreateObject(name);
    g->transform().SetPosition(at);
    return g->AddComponent<NavMeshAgent>();
}

inline float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

inline float PathLength(const Vec3& from, const std::vector<Vec3>& corners) {
    float d = 0;
    Vec3 prev = from;
    for (const Vec3& c : corners) {
        d += glm::length(c - prev);
        prev = c;
    }
    return d;
}

}  // namespace sky::test
