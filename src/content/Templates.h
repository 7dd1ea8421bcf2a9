#pragma once
#include <vector>
#include <memory>
#include <string>

#include "content/CityLayout.h"
#include "content/CityMaterials.h"
#include "platform/core/Bounds.h"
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

// A material of one plain colour, transparent when the colour is (alpha below 1).
std::shared_ptr<Material> ColourMaterial(const Color& c, const char* name, ShaderKind shader = ShaderKind::Lit);
// The same, unlit: signs, zones and other things that glow.
inline std::shared_ptr<Material> Glow(const Color& c, const char* name) {
    return ColourMaterial(c, name, ShaderKind::Unlit);
}

// Everything drawn under root, inactive parts included; its position when nothing is.
Bounds DrawnBounds(GameObject& root);

// A small tree: a trunk and a round crown.
GameObject* BuildTree(World& world, GameObject* parent);

}  // namespace sky::content
