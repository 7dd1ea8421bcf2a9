#pragma once
#include <vector>
#include <memory>
#include <string>

#include "content/CityLayout.h"
#include "content/CityMaterials.h"
#include "platform/core/Math.h"

namespace sky {
class World;
class GameObject;
class MeshRenderer;
}  // namespace sky

namespace sky::content {

// A box of `size` centred at `localPosition` under parent, as a scaled unit cube.
MeshRenderer* AddBox(World& world, std::string name, GameObject* parent, const Vec3& localPosition, const Vec3& size,
                     std::shared_ptr<Material> material);

// A skyscraper on its lot: the root stands at the pavement; "Body" carries the facade
// and the collider, "Roof" the flat cap on top.
GameObject* BuildSkyscraper(World& world, const BuildingLot& lot, const CityMaterials& materials, GameObject* parent);

// The towers under "City/Buildings", nearest to `from` first (on the ground plane); empty
// when the city has none.
std::vector<GameObject*> BuildingsNearest(World& world, const Vec3& from);

// A small tree: a trunk and a round crown.
GameObject* BuildTree(World& world, GameObject* parent);

}  // namespace sky::content
