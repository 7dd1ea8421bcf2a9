#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {
class GameObject;
class PetManager;
class World;
}  // namespace sky

namespace sky::content {

// The blocky animals of the game: each kind has its own shape and colours.
enum class PetShape { Cat, Dog, Chick, Bunny, Pig, Frog, Panda, Fox, Dragon };

struct PetKind {
    std::string name;
    PetShape shape = PetShape::Cat;
    float multiplier = 1;  // height units per growth tick
    float price = 0;       // wins; rounded down it is the gacha tier
    float rarity = 1;      // 1 Common .. 5 Mythical
    Color body;
    Color accent;
    bool fly = true;
};

// The default city's pets: three tiers of three, priced 2, 10 and 40 wins.
const std::vector<PetKind>& DefaultPetKinds();
// The gacha tiers of DefaultPetKinds, cheapest first.
std::vector<int> DefaultPetTiers();

// A pet's look, about half a metre long, facing +Z, centred on its root: "Body",
// "Head" and the parts of its kind (ears, tails, wings, snouts, eyes).
Template PetModelTemplate(const PetKind& kind);

// "Player/Pets" with the PetManager and one hidden pet per kind: "Pets/<name>" with its
// PetController (following the player), an Animator with the bool "Fly", the model
// "Model" and "Label", the multiplier floating over it. Returns the PetManager.
PetManager* BuildPlayerPets(World& world, GameObject* player, const std::vector<PetKind>& kinds);

}  // namespace sky::content
