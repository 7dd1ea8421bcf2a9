// The gacha machines and the pet shop in the world, wired to their screens (PetScreens.cpp).
#include "content/PetShopBuilder.h"

#include <memory>
#include <vector>

#include "content/PetBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "pets/PetEquipManager.h"
#include "pets/PetManager.h"
#include "pets/PetShopManager.h"
#include "pets/PetSpawnAnimator.h"
#include "pets/PetSpawnShop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "save/GameSaveManager.h"

namespace sky::content {
namespace {

// An alpha below 1 also switches the material to transparent, so a colour such as the globe's
// glass, at 0.35, needs no further call.
std::shared_ptr<Material> Paint(const char* name, const Color& c, ShaderKind shader = ShaderKind::Lit) {
    auto m = Material::Create(shader, name);
    m->SetColor(c);
    if (c.a < 1) m->SetTransparent(true);
    return m;
}

// Position and scale are local to the parent, so a model moves and turns with its stand. The
// renderer is returned so that a caller can still rotate the piece. A material handed to several
// pieces is shared by them, and recolouring it later changes them all.
MeshRenderer* Piece(World& world, const char* name, GameObject* parent, PrimitiveType type, const Vec3& at,
                    const Vec3& scale, std::shared_ptr<Material> material) {
    auto* r = MeshRenderer::CreatePrimitive(world, type, name, parent);
    r->transform().SetLocalPosition(at);
    r->transform().SetLocalScale(scale);
    r->SetSharedMaterial(std::move(material));
    return r;
}

void Sign(World& world, GameObject* parent, const Vec3& at, const std::string& text, const Color& color, float size) {
    GameObject* g = world.CreateObject("Label", parent);
    g->transform().SetLocalPosition(at);
    auto* label = g->AddComponent<TextLabel3D>();
    label->text = text;
    label->color = color;
    label->fontSize = size;
}

// The volume in front of a stand that opens its screen, on the root so the root's
// component hears it.
BoxCollider* FrontTrigger(GameObject* root, const Vec3& size, const Vec3& centre) {
    auto* box = root->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = centre;
    // PlayerGroundMask leaves this layer out, so the player's ground test does not take the
    // trigger for a floor.
    root->layer = Layers::kIgnoreRaycast;
    return box;
}

// One box stands for the whole model. Both callers centre it at half its height, as 2.5 high at
// 1.25, which puts its bottom at the object's origin, on the ground.
void Solid(GameObject* g, const Vec3& size, const Vec3& centre) {
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->center = centre;
}

// Thresholds are tested from the highest down and the first that fits wins: 40 gives gold, 39 and
// 10 give magenta, 9 gives teal. A further threshold has to keep that order.
Color TierColor(int tier) {
    if (tier >= 40) return Color(1.0f, 0.75f, 0.15f);
    if (tier >= 10) return Color(0.85f, 0.3f, 0.75f);
    return Color(0.15f, 0.7f, 0.75f);
}

// Writes into the caller's fields through the references. The gacha machines and the equipment
// screen both take their card colours from here, so the two stay alike.
void SetBands(Color& c1, Color& c2, Color& c3, Color& c4, Color& c5) {
    c1 = Color(0.86f, 0.9f, 1.0f);
    c2 = Color(0.72f, 0.95f, 0.72f);
    c3 = Color(0.7f, 0.82f, 1.0f);
    c4 = Color(0.9f, 0.76f, 1.0f);
    c5 = Color(1.0f, 0.88f, 0.55f);
}

// The origin is on the ground and the front faces +Z. The base ends at 0.55 + 0.55 = 1.1, where
// the globe begins (1.75 - 0.65), so a change to the base's height means moving everything above
// it.
void BuildMachineModel(World& world, GameObject* root, int tier) {
    const Color c = TierColor(tier);
    GameObject* body = world.CreateObject("Machine", root);
    Piece(world, "Base", body, PrimitiveType::Cube, {0, 0.55f, 0}, {1.4f, 1.1f, 1.2f}, Paint("GachaBase", c));
    // The slot's face comes out at 0.61 + 0.02 = 0.63, ahead of the base's front at 0.6; level
    // faces would flicker against each other.
    Piece(world, "Slot", body, PrimitiveType::Cube, {0, 0.5f, 0.61f}, {0.5f, 0.25f, 0.04f},
          Paint("GachaSlot", Color(0.1f, 0.1f, 0.12f), ShaderKind::Unlit));
    Piece(world, "Knob", body, PrimitiveType::Cylinder, {0.35f, 0.85f, 0.62f}, {0.22f, 0.03f, 0.22f},
          Paint("GachaKnob", Color(0.95f, 0.95f, 0.95f)))
        ->transform().SetLocalEulerAngles({90, 0, 0});
    Piece(world, "Globe", body, PrimitiveType::Sphere, {0, 1.75f, 0}, Vec3(1.3f),
          Paint("GachaGlass", Color(0.75f, 0.9f, 1.0f, 0.35f), ShaderKind::Unlit));
    const Color balls[] = {Color(1, 0.35f, 0.35f), Color(0.35f, 0.6f, 1), Color(1, 0.9f, 0.3f), Color(0.4f, 0.9f, 0.45f)};
    // The capsules have to stay within the globe's radius of 0.65. The first lies furthest out:
    // its centre is about 0.46 from the globe's, and its own radius of 0.16 makes that 0.62.
    const Vec3 at[] = {{-0.25f, 1.4f, 0.15f}, {0.22f, 1.45f, -0.1f}, {0.0f, 1.55f, 0.3f}, {0.05f, 1.75f, -0.25f}};
    for (int i = 0; i < 4; ++i)
        Piece(world, "Capsule", body, PrimitiveType::Sphere, at[i], Vec3(0.32f), Paint("GachaCapsule", balls[i]));
    Piece(world, "Cap", body, PrimitiveType::Cylinder, {0, 2.45f, 0}, {0.8f, 0.1f, 0.8f}, Paint("GachaCap", c));
    Solid(body, {1.4f, 2.5f, 1.3f}, {0, 1.25f, 0});
    Sign(world, root, {0, 3.2f, 0}, "PET GACHA", Color(1, 1, 1), 0.5f);
    Sign(world, root, {0, 2.75f, 0}, std::to_string(tier) + " WINS", Color(c.r, c.g, c.b), 0.42f);
}

void BuildStallModel(World& world, GameObject* root) {
    GameObject* stall = world.CreateObject("Stall", root);
    auto wood = Paint("ShopWood", Color(0.62f, 0.42f, 0.25f));
    Piece(world, "Counter", stall, PrimitiveType::Cube, {0, 0.55f, 0}, {3.0f, 1.1f, 1.0f}, wood);
    Piece(world, "CounterTop", stall, PrimitiveType::Cube, {0, 1.13f, 0.05f}, {3.2f, 0.08f, 1.15f},
          Paint("ShopTop", Color(0.95f, 0.92f, 0.85f)));
    for (float x : {-1.45f, 1.45f})
        Piece(world, "Post", stall, PrimitiveType::Cube, {x, 1.5f, -0.35f}, {0.14f, 3.0f, 0.14f}, wood);
    const auto red = Paint("ShopStripeRed", Color(0.9f, 0.25f, 0.25f));
    const auto white = Paint("ShopStripeWhite", Color(0.97f, 0.97f, 0.97f));
    // Six stripes of 0.55, centred from -1.375 to 1.375, cover 3.3 without a gap, slightly wider
    // than the counter top's 3.2.
    for (int i = 0; i < 6; ++i) {
        auto* stripe = Piece(world, "Awning", stall, PrimitiveType::Cube, {-1.375f + 0.55f * static_cast<float>(i), 3.0f, 0.1f},
                             {0.55f, 0.08f, 1.5f}, i % 2 ? white : red);
        stripe->transform().SetLocalEulerAngles({-15, 0, 0});
    }
    // A paw on the counter, so the stall reads as a pet shop from afar.
    const auto paw = Paint("ShopPaw", Color(0.3f, 0.2f, 0.15f));
    Piece(world, "Paw", stall, PrimitiveType::Cylinder, {0, 0.6f, 0.51f}, {0.4f, 0.02f, 0.35f}, paw)
        ->transform().SetLocalEulerAngles({90, 0, 0});
    // The outer toes sit lower, so the four form an arc over the pad: at 0.22 the height is 0.88 -
    // 0.11 = 0.77, at 0.08 it is 0.84.
    for (float x : {-0.22f, -0.08f, 0.08f, 0.22f})
        Piece(world, "Toe", stall, PrimitiveType::Cylinder, {x, 0.88f - std::abs(x) * 0.5f, 0.51f}, {0.11f, 0.02f, 0.11f}, paw)
            ->transform().SetLocalEulerAngles({90, 0, 0});
    Solid(stall, {3.2f, 1.2f, 1.2f}, {0, 0.6f, 0});
    Sign(world, root, {0, 3.7f, 0.2f}, "PET SHOP", Color(1, 0.95f, 0.6f), 0.6f);
}

}  // namespace

PetSpawnShop* AddGachaMachine(World& world, GameObject* player, PetManager* pets, int tier, const Vec3& position,
                              float yaw, bool withFreeButton) {
    // Opened before the first object and held until the return, so the screen, the model and the
    // component are created and wired within one scope.
    World::ConstructionScope scope(world);
    GachaScreenParts screen = BuildGachaScreen(world, tier, withFreeButton);
    GameObject* root = world.CreateObject("GachaMachine_" + std::to_string(tier));
    root->transform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
    BuildMachineModel(world, root, tier);
    auto* shop = root->AddComponent<PetSpawnShop>();
    // The trigger starts at 1.6 - 0.9 = 0.7, just past the solid machine's front at 0.65, and
    // reaches 2.5, so the player enters it before bumping into the machine.
    shop->shopCollider = FrontTrigger(root, {2.4f, 2.2f, 1.8f}, {0, 1.1f, 1.6f});
    shop->player = player;
    shop->petCardPrefab = GachaCardTemplate();
    shop->contentContainer = screen.content;
    shop->shopUICanvas = screen.canvas;
    shop->getPetButton = screen.one;
    shop->getX3PetButton = screen.three;
    shop->exitButton = screen.exit;
    shop->needMoreWinsText = screen.needMoreWins;
    shop->coverImage = screen.cover;
    shop->petSpawnAnimator = screen.reveal;
    shop->scrollView = screen.scrollView;
    shop->petManager = pets;
    // The same tier also went to the screen and to the sign over the machine; all three have to
    // agree for the player to see the price that applies.
    shop->maxPetPrice = tier;
    shop->getOneFreeButton = screen.free;
    shop->freePetButtonText = screen.freeLabel;
    shop->allPetsCollectedImage = screen.allCollected;
    shop->mainGameCanvas = HudCanvas(world);
    SetBands(shop->cardPetColor1, shop->cardPetColor2, shop->cardPetColor3, shop->cardPetColor4, shop->cardPetColor5);
    shop->rarityColor1 = Color(0.78f, 0.78f, 0.8f);
    shop->rarityColor2 = Color(0.35f, 0.62f, 1.0f);
    shop->rarityColor3 = Color(0.72f, 0.4f, 1.0f);
    shop->rarityColor4 = Color(1.0f, 0.66f, 0.15f);
    shop->rarityColor5 = Color(1.0f, 0.32f, 0.45f);
    return shop;
}

// Works as AddGachaMachine does, screen first and stand second, but takes no pet manager, and the
// exit button is bound here rather than handed to the component.
PetShopManager* AddPetShop(World& world, GameObject* player, const Vec3& position, float yaw) {
    World::ConstructionScope scope(world);
    PetShopScreenParts screen = BuildPetShopScreen(world);
    GameObject* root = world.CreateObject("PetShopStall");
    root->transform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
    BuildStallModel(world, root);
    auto* shop = root->AddComponent<PetShopManager>();
    shop->shopCollider = FrontTrigger(root, {3.0f, 2.2f, 1.6f}, {0, 1.1f, 1.5f});
    shop->player = player;
    shop->petCardPrefab = PetShopCardTemplate();
    shop->contentContainer = screen.content;
    shop->shopUICanvas = screen.canvas;
    // The listener keeps a Ref instead of the raw pointer and resolves it at each click, so a
    // click that finds no shop does nothing.
    Ref<PetShopManager> ref(shop);
    if (Button* exit = screen.exit.Get())
        exit->onClick.AddListener([ref] {
            if (auto* s = ref.Get()) s->ExitShop();
        });
    return shop;
}

PetEquipManager* AddPetEquipScreen(World& world, GameObject* player, PetManager* pets) {
    World::ConstructionScope scope(world);
    PetEquipScreenParts screen = BuildPetEquipScreen(world);
    GameObject* hud = HudCanvas(world);
    // Under the settings button, clear of the zoom slider of a landscape phone.
    Button* open = UiButton(world, "PetsButton", hud, layout::kTopRight, {-layout::kEdge, -(layout::kEdge + 92 + 16)},
                            {200, 80}, "Pets", Color(0.95f, 0.55f, 0.2f, 1), 34, layout::kTopRight);
    // The component sits on the root canvas, not on the "Screen" below it that it shows and hides,
    // so hiding the screen does not switch off the component itself.
    auto* equip = screen.root->AddComponent<PetEquipManager>();
    equip->player = player;
    equip->petCardPrefab = PetEquipCardTemplate();
    equip->contentContainer = screen.content;
    equip->shopUICanvas = screen.canvas;
    equip->exitButton = screen.exit;
    equip->petManager = pets;
    equip->petManagerButton = open;
    equip->noPetsMessageImage = screen.noPets;
    // This is also the parent of the Pets button, so hiding the HUD while the screen is open takes
    // the button away with it.
    equip->mainGameCanvas = hud;
    SetBands(equip->cardPetColor1, equip->cardPetColor2, equip->cardPetColor3, equip->cardPetColor4,
             equip->cardPetColor5);
    return equip;
}

// The player's pets come first, because the machines and the equipment screen are given the
// manager that BuildPlayerPets returns. Without a player nothing at all is built.
void AddDefaultPets(World& world, GameObject* player) {
    if (!player) {
        Log::Warning("PetShopBuilder: игрок не найден, питомцы не созданы");
        return;
    }
    PetManager* pets = BuildPlayerPets(world, player, DefaultPetKinds());
    // The machines stand along the east side of the start plaza, facing it; the cheapest
    // one, nearest the start, also gives the free pets (the save keeps one counter).
    PetSpawnShop* freeShop = nullptr;
    // The first entry gets the free button, so the list has to start with the cheapest tier. An
    // empty list builds no machine and leaves the save with a null shop.
    const std::vector<int> tiers = DefaultPetTiers();
    for (size_t i = 0; i < tiers.size(); ++i) {
        // The row runs along z at -2, -7, -12 for the first three tiers. A yaw of -90 turns the
        // front from +Z to -X, towards the plaza.
        const Vec3 at(11, CityLayout::kPavementHeight, -2.0f - 5.0f * static_cast<float>(i));
        PetSpawnShop* shop = AddGachaMachine(world, player, pets, tiers[i], at, -90, i == 0);
        if (i == 0) freeShop = shop;
    }
    AddPetShop(world, player, Vec3(-11, CityLayout::kPavementHeight, -10), 90);
    AddPetEquipScreen(world, player, pets);
    // A world without a save manager still gets its pets and shops; only this link is left out.
    if (auto* save = world.FindObjectOfType<GameSaveManager>(true)) {
        save->petManager = pets;
        save->petShop = freeShop;
    }
}

}  // namespace sky::content
