#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace sky {
class GameObject;
class Mesh;
class World;
}  // namespace sky

namespace sky::content {

// A box of an outfit piece, in its bone's space, m.
struct OutfitBox {
    Vec3 centre;
    Vec3 size;
    Color color;
};
// One mesh of coloured boxes (vertex colours), so a piece draws as one renderer.
std::shared_ptr<Mesh> OutfitMesh(const std::vector<OutfitBox>& boxes);

// The outfit root of a blocky character, every item hidden:
//   "<parent>/Outfit/<Category>/<Item>" for the categories Top (Jacket, Hoodie,
//   Stripes), Bottom (Belt, Skirt), Face (Moustache, Mask), Eyewear (Sunglasses,
//   Goggles), Hair (Mohawk, Bob), Bag (Backpack, Wings) and Headgear (Cap, TopHat,
//   Crown). Each item follows its bone on whichever model under `characters` is shown.
GameObject* BuildOutfit(World& world, GameObject* parent, GameObject* characters);

}  // namespace sky::content
