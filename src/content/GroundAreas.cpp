/*
 * Lays one strip of ground per entry of a district table across the full width of the city and
 * gives each a controller wired to its own spawn manager. The strips hang under "City", which is
 * looked up by name, so the city root comes first. LeaderboardBuilder finds the strips again by
 * these names.
 */
#include "content/GroundAreas.h"

#include <string>

#include "bonuses/HeightBonusSpawnManager.h"
#include "content/CityLayout.h"
#include "core/GroundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"

namespace sky::content {
namespace {

struct District {
    const char* name;
    int firstRow, lastRow;
};

// Row ranges include both ends and follow on without gap or overlap, so moving one bound means
// moving its neighbour's too.
constexpr District kDistricts[] = {
    {"Ground1", CityLayout::kMinRow, 1},
    {"Ground2", 2, 4},
    {"Ground3", 5, CityLayout::kMaxRow},
};

void AddArea(World& world, GameObject* parent, const District& d, const CityLayout& layout) {
    const float half = CityLayout::kPitch * 0.5f;
    const float x0 = layout.minCorner().x, x1 = layout.maxCorner().x;
    // Half a pitch on either side makes strips meet midway between rows: Ground1 ends at 1 + 0.5 =
    // 1.5 pitches, where Ground2 begins at 2 - 0.5.
    const float z0 = static_cast<float>(d.firstRow) * CityLayout::kPitch - half;
    const float z1 = static_cast<float>(d.lastRow) * CityLayout::kPitch + half;
    GameObject* area = world.CreateObject(d.name, parent);
    auto* footprint = area->AddComponent<MeshCollider>();
    footprint->SetMesh({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, {0, 2, 1, 0, 3, 2});
    footprint->SetEnabled(false);
    auto* ground = area->AddComponent<GroundController>();
    ground->spawnManager = world.CreateObject("HeightBonuses", area)->AddComponent<HeightBonusSpawnManager>();
}

}  // namespace

void BuildGroundAreas(World& world, const CityLayout& layout) {
    World::ConstructionScope scope(world);
    GameObject* city = world.Find("City");
    GameObject* root = world.CreateObject("GroundAreas", city);
    for (const District& d : kDistricts) AddArea(world, root, d, layout);
}

}  // namespace sky::content
