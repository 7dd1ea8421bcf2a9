#pragma once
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

// The player's stand-in until the character models exist: boxes named "Body", "Head",
// "ArmL", "ArmR", "LegL", "LegR" under a root tagged "Player" that stands at the feet.
// Limbs hang from their joints, so rotating one swings it.
GameObject* BuildPlayerPlaceholder(World& world, GameObject* parent);

// A small tree: a trunk and a round crown.
GameObject* BuildTree(World& world, GameObject* parent);

// The total height of the placeholder character.
constexpr float kPlayerHeight = 2.0f;

}  // namespace sky::content
