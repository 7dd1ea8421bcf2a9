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

// Anchors are fractions of the parent with y upwards. Positions count from the anchor, so parts
// hung from kTop have negative y and parts standing on kBottom positive y.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
// Measured from the centre, the dialog's height runs from -450 to 450; the positions below are
// chosen to fit that range.
constexpr Vec2 kDialog{layout::kDialogWidth, 900};
constexpr Vec2 kSmallCard{264, 200};
const Color kPanel{0.08f, 0.1f, 0.18f, 0.97f};
const Color kInk{0.1f, 0.1f, 0.16f, 1};
const Color kGo{0.2f, 0.68f, 0.3f, 1};
const Color kAd{0.25f, 0.4f, 0.8f, 1};
const Color kClose{0.8f, 0.26f, 0.26f, 1};
const Color kGold{1, 0.85f, 0.25f, 1};

// A screen of its own: a root canvas holding "Screen", the dialog (its direct children
// are the screen's parts), which shrinks as a whole on screens too small for it and
// keeps the screen to itself while it is open. Escape presses its close button.
GameObject* Screen(World& world, const std::string& name, int priority, GameObject** canvasOut) {
    GameObject* canvas = &RootCanvas(world, name, ModalPanel::kSortOrder)->gameObject();
    GameObject* screen = UiElement(world, "Screen", canvas, kCentre, kCentre, Vec2(0), kDialog);
    auto* rect = screen->GetComponent<RectTransform>();
    rect->shrinkToFit = true;
    rect->fitMargin = layout::kEdge;
    MakeModal(screen, priority);
    // Created before the callers add their parts, so that it lies behind them. Titles finds it by
    // the name "Panel", so the two must agree.
    GameObject* panel = &UiPanel(world, "Panel", screen, kCentre, Vec2(0), kDialog, kPanel)->gameObject();
    panel->GetComponent<RectTransform>()->Stretch();
    // The caller gets two objects: the root canvas through this pointer and the dialog as the
    // return value.
    if (canvasOut) *canvasOut = canvas;
    return screen;
}

// Needs a screen made by Screen, as the labels go under its panel. An empty subtitle creates no
// label.
void Titles(World& world, GameObject* screen, const std::string& title, const std::string& subtitle) {
    GameObject* panel = screen->FindChild("Panel");
    UiLabel(world, "Title", panel, kTop, {0, -48}, {kDialog.x - 60, 76}, 54, title)->bold = true;
    if (!subtitle.empty()) UiLabel(world, "Subtitle", panel, kTop, {0, -100}, {kDialog.x - 60, 44}, 34, subtitle);
}

// Relies on the ModalPanel that comes with a dialog from Screen, so call it after that and once
// the button exists.
void Closable(GameObject* screen, Button* exit) { screen->GetComponent<ModalPanel>()->closeButton = exit; }

// A scroll view at `position` of `size` whose content hangs from its top.
Transform* ScrollView(World& world, GameObject* parent, Vec2 position, Vec2 size, GameObject** viewOut = nullptr) {
    // Three levels: the view handles scrolling, the viewport clips through its RectMask, and the
    // content moves inside it. Cards belong under the returned content transform, not under the
    // view.
    GameObject* view = UiElement(world, "ScrollView", parent, kCentre, kCentre, position, size);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Image* viewportImage = UiPanel(world, "Viewport", view, kCentre, Vec2(0), size, Color(0, 0, 0, 0.25f));
    GameObject* viewport = &viewportImage->gameObject();
    viewport->GetComponent<RectTransform>()->Stretch();
    viewport->AddComponent<RectMask>();
    // Both anchor and pivot are at the top, so extra height extends the content downwards. It
    // starts as tall as the view.
    GameObject* content = UiElement(world, "Content", viewport, kTop, kTop, Vec2(0), size);
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    if (viewOut) *viewOut = view;
    return &content->transform();
}

// Puts dark text on the light cards and returns the label so that calls can be chained.
Text* Ink(Text* t, const Color& c = kInk) {
    t->color = c;
    return t;
}

// A square picture of a pet with a face, so the tile reads as an animal.
Image* PetPicture(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, float side) {
    Image* picture = UiPanel(world, name, parent, anchor, position, Vec2(side), Color::White());
    // The picture and its features ignore the pointer, so presses reach whatever lies beneath
    // them.
    picture->raycastTarget = false;
    const Color eye(0.06f, 0.06f, 0.08f, 1);
    // The face scales with the side. At 100 the eyes are 12 wide, 20 to either side and 8 above
    // the middle; at 340 they are about 41 wide and 68 to either side.
    for (float s : {-1.0f, 1.0f})
        UiPanel(world, s < 0 ? "EyeL" : "EyeR", &picture->gameObject(), kCentre, {s * side * 0.2f, side * 0.08f},
                Vec2(side * 0.12f), eye)
            ->raycastTarget = false;
    UiPanel(world, "Mouth", &picture->gameObject(), kCentre, {0, -side * 0.18f}, {side * 0.3f, side * 0.06f}, eye)
        ->raycastTarget = false;
    return picture;
}

// The left half of a small card: the picture; the right half: name and two lines.
void SmallCardFace(World& world, GameObject* card, const char* line2, const char* line3) {
    PetPicture(world, "PetImage", card, kTop, {-72, -62}, 100);
    Ink(UiLabel(world, "PetNameText", card, kTop, {46, -36}, {164, 40}, 32, ""))->bold = true;
    // The label is created under one name and then renamed to `line2`, so the same layout can show
    // a price or a multiplier there. Lookups must use the name passed in.
    Ink(UiLabel(world, "PetPriceText", card, kTop, {46, -74}, {164, 30}, 22, ""))->gameObject().name = line2;
    // A null third name leaves this line out, which frees the space on cards that show less.
    if (line3) Ink(UiLabel(world, line3, card, kTop, {46, -106}, {164, 30}, 22, ""));
}

}  // namespace

// ---------------------------------------------------------------- gacha

Template GachaCardTemplate() {
    return [](World& world, GameObject* parent) {
        // The root is a bare element and the white background a stretched child, so the background
        // can be recoloured apart from the card's other parts.
        GameObject* card = UiElement(world, "PetCard", parent, kTop, kTop, Vec2(0), {264, 380});
        UiPanel(world, "CardBackground", card, kCentre, Vec2(0), {264, 380}, Color::White())
            ->gameObject().GetComponent<RectTransform>()->Stretch();
        PetPicture(world, "PetImage", card, kTop, {0, -102}, 160);
        Ink(UiLabel(world, "PetNameText", card, kTop, {0, -212}, {250, 50}, 40, ""))->bold = true;
        Ink(UiLabel(world, "PetMultiplierText", card, kTop, {0, -257}, {250, 40}, 32, ""));
        Ink(UiLabel(world, "PetPriceText", card, kTop, {0, -297}, {250, 38}, 28, ""));
        Image* rarity = UiPanel(world, "PetRarity", card, kTop, {0, -342}, {210, 44}, Color::White());
        rarity->raycastTarget = false;
        // A child of the badge, so the text moves and hides with it.
        Ink(UiLabel(world, "PetRarityText", &rarity->gameObject(), kCentre, Vec2(0), {210, 44}, 28, ""))->bold = true;
        UiButton(world, "EquipButton", card, kBottom, {0, 40}, {200, 60}, "Equip", kGo, 32);
        return card;
    };
}

// The returned parts point into the tree built here. The free button's fields are set only when
// `withFreeButton` is true, so callers must allow for their absence.
GachaScreenParts BuildGachaScreen(World& world, int tier, bool withFreeButton) {
    World::ConstructionScope scope(world);
    GachaScreenParts parts;
    const std::string tierText = std::to_string(tier);
    GameObject* screen = Screen(world, "PetGacha_" + tierText, modal::kRebirth, &parts.root);
    // Here `canvas` is the dialog, while `root` is the real canvas around it.
    parts.canvas = screen;
    Titles(world, screen, "PET GACHA", tierText + " wins a pet");
    // The list spans -110 to 310. The subtitle reaches down to 328 and the buttons up to -155, so
    // it clears both.
    parts.content = ScrollView(world, screen, {0, 100}, {kDialog.x, 420}, &parts.scrollView);

    // Has the same place and size as the list and is created after it, so it dims the cards while
    // leaving them visible. The list, this cover and the two messages share a centre and should
    // move together.
    Image* cover = UiPanel(world, "Cover", screen, kCentre, {0, 100}, {kDialog.x, 420}, Color(0.02f, 0.02f, 0.05f, 0.7f));
    parts.cover = cover;
    Text* needMore = UiLabel(world, "NeedMoreWins", screen, kCentre, {0, 100}, {800, 110}, 56, "Need " + tierText + " wins");
    needMore->bold = true;
    needMore->color = kGold;
    parts.needMoreWins = needMore;
    Image* all = UiPanel(world, "AllCollected", screen, kCentre, {0, 100}, {800, 240}, Color(0.15f, 0.45f, 0.25f, 1));
    UiLabel(world, "Text", &all->gameObject(), kCentre, Vec2(0), {780, 220}, 48, "All pets here collected!")->bold = true;
    parts.allCollected = all;

    const float y = -210;
    // Buttons are 270 wide and 290 apart, leaving gaps of 20. Three stand at -290, 0 and 290; two
    // shift to -145 and 145 to stay centred.
    const float x1 = withFreeButton ? -290.0f : -145.0f, x2 = withFreeButton ? 0.0f : 145.0f;
    parts.one = UiButton(world, "GetPetButton", screen, kCentre, {x1, y}, {270, 110}, "Get 1 Pet", kGo, 36);
    parts.three = UiButton(world, "GetX3PetButton", screen, kCentre, {x2, y}, {270, 110}, "Get X3 Pets", kGo, 36);
    if (withFreeButton) {
        Button* free = UiButton(world, "GetFreePetButton", screen, kCentre, {290, y}, {270, 110}, "", kAd, 26);
        parts.free = free;
        // The button starts with no caption, so its text component is handed out for the caller to
        // fill in.
        parts.freeLabel = free->gameObject().GetComponentInChildren<Text>(true);
    }
    Button* exit = UiButton(world, "ExitButton", screen, kCentre, {0, -360}, {280, 84}, "Close", kClose, 40);
    parts.exit = exit;
    Closable(screen, exit);

    // The reveal fills the screen; only it stays while a pet is drawn.
    GameObject* reveal = UiElement(world, "Reveal", screen, kCentre, kCentre, Vec2(0), kDialog);
    // Added after the screen's other parts and stretched over the dialog, so the list, the buttons
    // and the exit lie beneath it.
    reveal->GetComponent<RectTransform>()->Stretch();
    auto* animator = reveal->AddComponent<PetSpawnAnimator>();
    // Stars fast and far enough to clear the picture.
    animator->minStarSpeed = 200;
    animator->maxStarSpeed = 320;
    // Counted from the stars' centre at height 60, the picture's farthest corner is 170 across and
    // 190 up, about 255 away. A larger picture needs a larger distance.
    animator->starMovementDistance = 420;
    // Fully opaque, unlike the list's cover, so nothing of the dialog shows through during the
    // reveal.
    Image* backdrop = UiPanel(world, "Backdrop", reveal, kCentre, Vec2(0), kDialog, Color(0.03f, 0.02f, 0.1f, 1));
    backdrop->gameObject().GetComponent<RectTransform>()->Stretch();
    animator->animationBackgroundImage = backdrop;
    // The reveal sets the beam's and the stars' colours; their tints give them their glow.
    Image* beam = UiPanel(world, "Beam", reveal, kCentre, {0, 60}, {70, 800}, Color::White());
    beam->raycastTarget = false;
    beam->tint = Color(1, 0.85f, 0.45f, 0.45f);
    animator->beamImage1 = beam;
    // Only this holder's position matters; the stars begin at its middle, level with the beam.
    GameObject* stars = UiElement(world, "Stars", reveal, kCentre, kCentre, {0, 60}, Vec2(10));
    for (int i = 0; i < 10; ++i) {
        Image* star = UiPanel(world, "Star" + std::to_string(i), stars, kCentre, Vec2(0), Vec2(30), kGold);
        star->raycastTarget = false;
        star->tint = kGold;
        // Turns the square by 45 degrees, so it looks like a diamond.
        star->transform().SetLocalEulerAngles({0, 0, 45});
        animator->starImages.emplace_back(star);
    }
    // Created after the beam and the stars, so that the pet stands in front of them.
    animator->petImage = PetPicture(world, "PetImage", reveal, kCentre, {0, 80}, 340);
    Text* name = UiLabel(world, "PetName", reveal, kCentre, {0, -180}, {800, 84}, 68, "");
    name->bold = true;
    animator->petNameText = name;
    Text* multiplier = UiLabel(world, "PetMultiplier", reveal, kCentre, {0, -262}, {800, 66}, 52, "");
    multiplier->color = kGold;
    animator->petMultiplierText = multiplier;
    Image* badge = UiPanel(world, "RarityBadge", reveal, kCentre, {0, -350}, {320, 72}, Color::White());
    badge->raycastTarget = false;
    animator->petRarityImage = badge;
    // The badge and its text are siblings here, not parent and child as on the card, so both must
    // be moved or hidden together.
    Text* rarity = UiLabel(world, "RarityText", reveal, kCentre, {0, -350}, {320, 72}, 44, "");
    rarity->bold = true;
    rarity->color = kInk;
    animator->petRarityText = rarity;
    parts.reveal = animator;
    return parts;
}

// ---------------------------------------------------------------- pet shop

Template PetShopCardTemplate() {
    return [](World& world, GameObject* parent) {
        GameObject* card =
            &UiPanel(world, "PetCard", parent, kTop, Vec2(0), kSmallCard, Color(0.9f, 0.92f, 1, 1))->gameObject();
        // The container, the picture and the lock share one centre and size, so a model, the flat
        // picture or the lock can occupy the same square. Change their positions together.
        UiElement(world, "ModelContainer", card, kTop, kCentre, {-72, -62}, {100, 100});
        SmallCardFace(world, card, "PetPriceText", "PetMultiplierText");
        // Translucent and created after the picture, so a locked pet remains recognisable.
        Image* lock = UiPanel(world, "LockImage", card, kTop, {-72, -62}, {100, 100}, Color(0.05f, 0.05f, 0.1f, 0.6f));
        lock->raycastTarget = false;
        UiLabel(world, "Text", &lock->gameObject(), kCentre, Vec2(0), {100, 40}, 20, "LOCKED")->bold = true;
        // The two buttons are 116 wide at -64 and 64, which leaves 12 between them and 10 to each
        // edge of the 264 card.
        UiButton(world, "BuyButton", card, kBottom, {-64, 36}, {116, 52}, "Buy", kGo, 28);
        UiButton(world, "EquipButton", card, kBottom, {64, 36}, {116, 52}, "Equip", kAd, 24);
        return card;
    };
}

PetShopScreenParts BuildPetShopScreen(World& world) {
    World::ConstructionScope scope(world);
    PetShopScreenParts parts;
    GameObject* screen = Screen(world, "PetShop", modal::kRebirth, &parts.root);
    parts.canvas = screen;
    Titles(world, screen, "PET SHOP", "");
    // The list spans -360 to 350, between the title, which ends at 364, and the exit, which starts
    // at -364. A subtitle would reach down to 328 and run into it.
    parts.content = ScrollView(world, screen, {0, -5}, {kDialog.x, 710});
    Button* exit = UiButton(world, "ExitButton", screen, kCentre, {0, -400}, {280, 72}, "Close", kClose, 38);
    parts.exit = exit;
    Closable(screen, exit);
    return parts;
}

// ---------------------------------------------------------------- equipment

Template PetEquipCardTemplate() {
    return [](World& world, GameObject* parent) {
        GameObject* card = UiElement(world, "PetCard", parent, kTop, kTop, Vec2(0), kSmallCard);
        UiPanel(world, "CardBackground", card, kCentre, Vec2(0), kSmallCard, Color::White())
            ->gameObject().GetComponent<RectTransform>()->Stretch();
        // Passes no third line, since this card shows only the name and the multiplier.
        SmallCardFace(world, card, "PetMultiplierText", nullptr);
        UiButton(world, "EquipButton", card, kBottom, {0, 36}, {200, 52}, "Equip", kGo, 28);
        return card;
    };
}

PetEquipScreenParts BuildPetEquipScreen(World& world) {
    World::ConstructionScope scope(world);
    PetEquipScreenParts parts;
    // Uses a different modal priority from the gacha and shop dialogs.
    GameObject* screen = Screen(world, "PetEquip", modal::kSettings, &parts.root);
    parts.canvas = screen;
    Titles(world, screen, "MY PETS", "");
    parts.content = ScrollView(world, screen, {0, -5}, {kDialog.x, 710});
    // Laid over the list for an empty collection. It is not hidden here; `noPets` lets the owner
    // of the screen switch it.
    Image* none = UiPanel(world, "NoPets", screen, kCentre, {0, 60}, {800, 200}, Color(0.2f, 0.24f, 0.4f, 1));
    Text* message = UiLabel(world, "Text", &none->gameObject(), kCentre, Vec2(0), {780, 180}, 40,
                            "No pets yet. Find a gacha machine!");
    // Lets a message too long for one line at this size wrap inside its box.
    message->wordWrap = true;
    parts.noPets = &none->gameObject();
    Button* exit = UiButton(world, "ExitButton", screen, kCentre, {0, -400}, {280, 72}, "Close", kClose, 38);
    parts.exit = exit;
    Closable(screen, exit);
    return parts;
}

}  // namespace sky::content
