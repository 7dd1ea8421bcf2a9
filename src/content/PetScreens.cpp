// The pet screens and their card templates; the world pieces are in PetShopBuilder.cpp.
#include <string>

#include "content/PetShopBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "pets/PetSpawnAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kDialog{1000, 900};
const Color kPanel{0.08f, 0.1f, 0.18f, 0.96f};
const Color kInk{0.1f, 0.1f, 0.16f, 1};
const Color kGo{0.2f, 0.68f, 0.3f, 1};
const Color kAd{0.25f, 0.4f, 0.8f, 1};
const Color kClose{0.8f, 0.26f, 0.26f, 1};
const Color kGold{1, 0.85f, 0.25f, 1};

// A screen of its own: a root canvas in the dialog layer, and a dialog, so no other
// dialog shares the screen with it. Escape presses its close button.
GameObject* Screen(World& world, const std::string& name, int priority) {
    GameObject* canvas = &RootCanvas(world, name, ModalPanel::kSortOrder)->gameObject();
    MakeModal(canvas, priority);
    return canvas;
}

GameObject* Panel(World& world, GameObject* canvas, const std::string& title, const std::string& subtitle) {
    GameObject* panel = &UiPanel(world, "Panel", canvas, kCentre, Vec2(0), kDialog, kPanel)->gameObject();
    UiLabel(world, "Title", panel, kTop, {0, -50}, {kDialog.x - 60, 80}, 56, title)->bold = true;
    if (!subtitle.empty()) UiLabel(world, "Subtitle", panel, kTop, {0, -105}, {kDialog.x - 60, 46}, 36, subtitle);
    return panel;
}

// A scroll view at `position` of `size` whose content hangs from its top.
Transform* ScrollView(World& world, GameObject* canvas, Vec2 position, Vec2 size, GameObject** viewOut = nullptr) {
    GameObject* view = UiElement(world, "ScrollView", canvas, kCentre, kCentre, position, size);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Image* viewportImage = UiPanel(world, "Viewport", view, kCentre, Vec2(0), size, Color(0, 0, 0, 0.25f));
    GameObject* viewport = &viewportImage->gameObject();
    viewport->GetComponent<RectTransform>()->Stretch();
    viewport->AddComponent<RectMask>();
    GameObject* content = UiElement(world, "Content", viewport, kTop, kTop, Vec2(0), size);
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    if (viewOut) *viewOut = view;
    return &content->transform();
}

Text* Ink(Text* t, const Color& c = kInk) {
    t->color = c;
    return t;
}

// A square picture of a pet with a face, so the tile reads as an animal.
Image* PetPicture(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, float side) {
    Image* picture = UiPanel(world, name, parent, anchor, position, Vec2(side), Color::White());
    picture->raycastTarget = false;
    const Color eye(0.06f, 0.06f, 0.08f, 1);
    for (float s : {-1.0f, 1.0f})
        UiPanel(world, s < 0 ? "EyeL" : "EyeR", &picture->gameObject(), kCentre, {s * side * 0.2f, side * 0.08f},
                Vec2(side * 0.12f), eye)
            ->raycastTarget = false;
    UiPanel(world, "Mouth", &picture->gameObject(), kCentre, {0, -side * 0.18f}, {side * 0.3f, side * 0.06f}, eye)
        ->raycastTarget = false;
    return picture;
}

Button* SmallButton(World& world, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                    const std::string& caption, const Color& color, float fontSize) {
    Button* b = UiButton(world, name, parent, kBottom, position, size, caption, color);
    if (Text* label = b->gameObject().GetComponentInChildren<Text>(true)) label->fontSize = fontSize;
    return b;
}

}  // namespace

// ---------------------------------------------------------------- gacha

Template GachaCardTemplate() {
    return [](World& world, GameObject* parent) {
        GameObject* card = UiElement(world, "PetCard", parent, kTop, kTop, Vec2(0), {300, 380});
        UiPanel(world, "CardBackground", card, kCentre, Vec2(0), {300, 380}, Color::White())
            ->gameObject().GetComponent<RectTransform>()->Stretch();
        PetPicture(world, "PetImage", card, kTop, {0, -102}, 160);
        Ink(UiLabel(world, "PetNameText", card, kTop, {0, -212}, {280, 50}, 42, ""))->bold = true;
        Ink(UiLabel(world, "PetMultiplierText", card, kTop, {0, -257}, {280, 40}, 34, ""));
        Ink(UiLabel(world, "PetPriceText", card, kTop, {0, -297}, {280, 38}, 30, ""));
        Image* rarity = UiPanel(world, "PetRarity", card, kTop, {0, -342}, {220, 44}, Color::White());
        rarity->raycastTarget = false;
        Ink(UiLabel(world, "PetRarityText", &rarity->gameObject(), kCentre, Vec2(0), {220, 44}, 30, ""))->bold = true;
        UiButton(world, "EquipButton", card, kBottom, {0, 40}, {200, 60}, "Equip", kGo);
        return card;
    };
}

GachaScreenParts BuildGachaScreen(World& world, int tier, bool withFreeButton) {
    World::ConstructionScope scope(world);
    GachaScreenParts parts;
    const std::string tierText = std::to_string(tier);
    parts.canvas = Screen(world, "PetGacha_" + tierText, modal::kRebirth);
    Panel(world, parts.canvas, "PET GACHA", tierText + " wins a pet");
    parts.content = ScrollView(world, parts.canvas, {0, 100}, {1000, 420}, &parts.scrollView);

    Image* cover = UiPanel(world, "Cover", parts.canvas, kCentre, {0, 100}, {1000, 420}, Color(0.02f, 0.02f, 0.05f, 0.7f));
    parts.cover = cover;
    Text* needMore = UiLabel(world, "NeedMoreWins", parts.canvas, kCentre, {0, 100}, {900, 120}, 58,
                             "Need " + tierText + " wins");
    needMore->bold = true;
    needMore->color = kGold;
    parts.needMoreWins = needMore;
    Image* all = UiPanel(world, "AllCollected", parts.canvas, kCentre, {0, 100}, {900, 260}, Color(0.15f, 0.45f, 0.25f, 1));
    UiLabel(world, "Text", &all->gameObject(), kCentre, Vec2(0), {880, 240}, 52, "All pets here collected!")->bold = true;
    parts.allCollected = all;

    const float y = -210;
    parts.one = UiButton(world, "GetPetButton", parts.canvas, kCentre, {withFreeButton ? -330.0f : -170.0f, y},
                         {300, 120}, "Get 1 Pet", kGo);
    parts.three = UiButton(world, "GetX3PetButton", parts.canvas, kCentre, {withFreeButton ? 0.0f : 170.0f, y},
                           {300, 120}, "Get X3 Pets", kGo);
    if (withFreeButton) {
        Button* free = UiButton(world, "GetFreePetButton", parts.canvas, kCentre, {330, y}, {300, 120}, "", kAd);
        parts.free = free;
        Text* label = free->gameObject().GetComponentInChildren<Text>(true);
        label->fontSize = 36;
        parts.freeLabel = label;
    }
    parts.exit = UiButton(world, "ExitButton", parts.canvas, kCentre, {0, -350}, {300, 90}, "Close", kClose);
    parts.canvas->GetComponent<ModalPanel>()->closeButton = parts.exit;

    // The reveal covers the whole screen; only it stays while a pet is drawn.
    GameObject* reveal = UiElement(world, "Reveal", parts.canvas, kCentre, kCentre, Vec2(0), Vec2(100));
    reveal->GetComponent<RectTransform>()->Stretch();
    auto* animator = reveal->AddComponent<PetSpawnAnimator>();
    // Stars fast and far enough to clear the picture and fill the screen.
    animator->minStarSpeed = 250;
    animator->maxStarSpeed = 420;
    animator->starMovementDistance = 800;
    Image* backdrop = UiPanel(world, "Backdrop", reveal, kCentre, Vec2(0), Vec2(100), Color(0.03f, 0.02f, 0.1f, 0.92f));
    backdrop->gameObject().GetComponent<RectTransform>()->Stretch();
    animator->animationBackgroundImage = backdrop;
    // The reveal sets the beam's and the stars' colours; their tints give them their glow.
    Image* beam = UiPanel(world, "Beam", reveal, kCentre, {0, 60}, {70, 1500}, Color::White());
    beam->raycastTarget = false;
    beam->tint = Color(1, 0.85f, 0.45f, 0.45f);
    animator->beamImage1 = beam;
    GameObject* stars = UiElement(world, "Stars", reveal, kCentre, kCentre, {0, 60}, Vec2(10));
    for (int i = 0; i < 10; ++i) {
        Image* star = UiPanel(world, "Star" + std::to_string(i), stars, kCentre, Vec2(0), Vec2(34), kGold);
        star->raycastTarget = false;
        star->tint = kGold;
        star->transform().SetLocalEulerAngles({0, 0, 45});
        animator->starImages.emplace_back(star);
    }
    animator->petImage = PetPicture(world, "PetImage", reveal, kCentre, {0, 60}, 380);
    Text* name = UiLabel(world, "PetName", reveal, kCentre, {0, -230}, {900, 90}, 72, "");
    name->bold = true;
    animator->petNameText = name;
    Text* multiplier = UiLabel(world, "PetMultiplier", reveal, kCentre, {0, -315}, {900, 70}, 56, "");
    multiplier->color = kGold;
    animator->petMultiplierText = multiplier;
    Image* badge = UiPanel(world, "RarityBadge", reveal, kCentre, {0, -400}, {340, 76}, Color::White());
    badge->raycastTarget = false;
    animator->petRarityImage = badge;
    Text* rarity = UiLabel(world, "RarityText", reveal, kCentre, {0, -400}, {340, 76}, 46, "");
    rarity->bold = true;
    rarity->color = kInk;
    animator->petRarityText = rarity;
    parts.reveal = animator;
    return parts;
}

// ---------------------------------------------------------------- pet shop

Template PetShopCardTemplate() {
    return [](World& world, GameObject* parent) {
        GameObject* card = &UiPanel(world, "PetCard", parent, kTop, Vec2(0), {300, 380}, Color(0.9f, 0.92f, 1, 1))
                                ->gameObject();
        card->GetComponent<RectTransform>()->pivot = kTop;
        UiElement(world, "ModelContainer", card, kTop, kCentre, {0, -100}, {150, 150});
        PetPicture(world, "PetImage", card, kTop, {0, -100}, 150);
        Image* lock = UiPanel(world, "LockImage", card, kTop, {0, -100}, {150, 150}, Color(0.05f, 0.05f, 0.1f, 0.6f));
        lock->raycastTarget = false;
        UiLabel(world, "Text", &lock->gameObject(), kCentre, Vec2(0), {150, 60}, 30, "LOCKED")->bold = true;
        Ink(UiLabel(world, "PetNameText", card, kTop, {0, -205}, {280, 46}, 40, ""))->bold = true;
        Ink(UiLabel(world, "PetPriceText", card, kTop, {0, -248}, {280, 40}, 32, ""));
        Ink(UiLabel(world, "PetMultiplierText", card, kTop, {0, -288}, {280, 40}, 30, ""));
        SmallButton(world, "BuyButton", card, {-72, 45}, {132, 64}, "Buy", kGo, 32);
        SmallButton(world, "EquipButton", card, {72, 45}, {132, 64}, "Equip", kAd, 30);
        return card;
    };
}

PetShopScreenParts BuildPetShopScreen(World& world) {
    World::ConstructionScope scope(world);
    PetShopScreenParts parts;
    parts.canvas = Screen(world, "PetShop", modal::kRebirth);
    Panel(world, parts.canvas, "PET SHOP", "Pick your pet");
    parts.content = ScrollView(world, parts.canvas, {0, -10}, {1000, 680});
    parts.exit = UiButton(world, "ExitButton", parts.canvas, kCentre, {0, -395}, {300, 80}, "Close", kClose);
    parts.canvas->GetComponent<ModalPanel>()->closeButton = parts.exit;
    return parts;
}

// ---------------------------------------------------------------- equipment

Template PetEquipCardTemplate() {
    return [](World& world, GameObject* parent) {
        GameObject* card = UiElement(world, "PetCard", parent, kTop, kTop, Vec2(0), {300, 360});
        UiPanel(world, "CardBackground", card, kCentre, Vec2(0), {300, 360}, Color::White())
            ->gameObject().GetComponent<RectTransform>()->Stretch();
        PetPicture(world, "PetImage", card, kTop, {0, -110}, 160);
        Ink(UiLabel(world, "PetNameText", card, kTop, {0, -222}, {280, 50}, 42, ""))->bold = true;
        Ink(UiLabel(world, "PetMultiplierText", card, kTop, {0, -270}, {280, 40}, 34, ""));
        SmallButton(world, "EquipButton", card, {0, 42}, {200, 64}, "Equip", kGo, 34);
        return card;
    };
}

PetEquipScreenParts BuildPetEquipScreen(World& world) {
    World::ConstructionScope scope(world);
    PetEquipScreenParts parts;
    parts.canvas = Screen(world, "PetEquip", modal::kSettings);
    Panel(world, parts.canvas, "MY PETS", "Up to 4 pets follow you");
    parts.content = ScrollView(world, parts.canvas, {0, -10}, {1000, 680});
    Image* none = UiPanel(world, "NoPets", parts.canvas, kCentre, {0, 60}, {860, 220}, Color(0.2f, 0.24f, 0.4f, 1));
    UiLabel(world, "Text", &none->gameObject(), kCentre, Vec2(0), {840, 200}, 44,
            "No pets yet. Find a gacha machine!");
    parts.noPets = &none->gameObject();
    parts.exit = UiButton(world, "ExitButton", parts.canvas, kCentre, {0, -395}, {300, 80}, "Close", kClose);
    parts.canvas->GetComponent<ModalPanel>()->closeButton = parts.exit;
    return parts;
}

}  // namespace sky::content
