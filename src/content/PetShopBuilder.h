#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace sky {
class Button;
class GameObject;
class Image;
class PetEquipManager;
class PetManager;
class PetShopManager;
class PetSpawnAnimator;
class PetSpawnShop;
class Text;
}  // namespace sky

namespace sky::content {

// The pets of a city scene: the player's pets, the gacha machines, the pet shop, the
// equipment screen and the HUD button that opens it.
//
// Every screen is a root canvas of its own holding "Screen", a dialog (ModalPanel) that
// shrinks to fit the screen; its direct children are the screen's parts, and it is what
// the screen's component shows and hides (the HUD hides under the gacha and equipment):
//   "PetGacha_<tier>/Screen"  Panel, ScrollView/Viewport/Content (cards "PetCard_<name>"),
//                             Cover, NeedMoreWins, AllCollected, GetPetButton, GetX3PetButton,
//                             GetFreePetButton (cheapest tier only), ExitButton, Reveal
//   "PetShop/Screen"          Panel, ScrollView/Viewport/Content (cards with BuyButton and
//                             EquipButton), ExitButton
//   "PetEquip/Screen"         Panel, ScrollView/Viewport/Content (cards with EquipButton),
//                             NoPets, ExitButton
//   "HUD/PetsButton"          opens "PetEquip/Screen"

// The parts of a gacha screen, for wiring into its machine.
struct GachaScreenParts {
    GameObject* root = nullptr;    // the root canvas
    GameObject* canvas = nullptr;  // "Screen", the shop's screen
    GameObject* scrollView = nullptr;
    Ref<Transform> content;
    Ref<Button> one, three, free, exit;
    Ref<Text> freeLabel, needMoreWins;
    Ref<Image> cover, allCollected;
    Ref<PetSpawnAnimator> reveal;
};
GachaScreenParts BuildGachaScreen(World& world, int tier, bool withFreeButton);
Template GachaCardTemplate();

struct PetShopScreenParts {
    GameObject* root = nullptr;
    GameObject* canvas = nullptr;
    Ref<Transform> content;
    Ref<Button> exit;
};
PetShopScreenParts BuildPetShopScreen(World& world);
Template PetShopCardTemplate();

struct PetEquipScreenParts {
    GameObject* root = nullptr;
    GameObject* canvas = nullptr;
    Ref<Transform> content;
    Ref<Button> exit;
    GameObject* noPets = nullptr;
};
PetEquipScreenParts BuildPetEquipScreen(World& world);
Template PetEquipCardTemplate();

// A gacha machine of one tier standing at position, its front turned by yaw degrees from
// +Z, its trigger in front of it.
PetSpawnShop* AddGachaMachine(World& world, GameObject* player, PetManager* pets, int tier, const Vec3& position,
                              float yaw, bool withFreeButton);
// The pet shop's stall at position, its counter turned by yaw degrees from +Z.
PetShopManager* AddPetShop(World& world, GameObject* player, const Vec3& position, float yaw);
// The equipment screen and the HUD button that opens it.
PetEquipManager* AddPetEquipScreen(World& world, GameObject* player, PetManager* pets);

// The default city's pets: the player's pets, the three gacha machines on the east side
// of the start plaza and the pet shop on its west side, the equipment screen, and the save
// manager's references to the pets and the machine that counts the free pets.
void AddDefaultPets(World& world, GameObject* player);

}  // namespace sky::content
