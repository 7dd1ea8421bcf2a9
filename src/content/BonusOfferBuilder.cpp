// The offer bonuses of a city: volumes on the streets with their signs, and one
// panel per kind on a canvas of its own (the offer hides the HUD while it asks).
#include <string>

#include "bonuses/BonusReward.h"
#include "bonuses/BounceMover.h"
#include "bonuses/InAppBonus.h"
#include "content/BonusBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

using layout::kCentre;
const Color kYes{0.2f, 0.68f, 0.3f, 1};
const Color kNo{0.8f, 0.26f, 0.26f, 1};
const Color kBadge{0.25f, 0.4f, 0.8f, 1};
constexpr Vec3 kVolume{3, 3, 3};
// The package sign: canvas units and metres per unit.
constexpr Vec2 kSignSize{360, 240};  // about 2.9 x 1.9 m
constexpr float kMetresPerUnit = 0.008f;

// Parts of one kind's panel, as found by name. Offers of the same kind receive the same objects
// through Wire, so text or state set on them by one offer is shared with the others.
struct OfferPanel {
    GameObject* panel = nullptr;
    GameObject* overlay = nullptr;
    Ref<Button> yes, no;
    Ref<Text> question;
};

// One panel per kind, made once; `overlay` is the badge or the shop panel.
OfferPanel EnsureOfferPanel(World& world, const char* canvasName, const char* title, const char* yesCaption,
                            const char* overlayName, bool fullOverlay) {
    // The canvas name is the key: the first offer of a kind builds the canvas, and later calls
    // find it and go straight to the lookup below. Title, captions and fullOverlay therefore count
    // only on that first call.
    GameObject* root = world.Find(canvasName, true);
    if (!root) {
        World::ConstructionScope scope(world);
        root = &RootCanvas(world, canvasName, 15)->gameObject();
        GameObject* panel = UiDialog(world, "Panel", root, {860, 620}, title, modal::kOffer);
        Text* question = UiLabel(world, "Question", panel, kCentre, {0, 40}, {780, 240}, 42, "");
        question->wordWrap = true;
        // The two buttons sit 380 units apart and are 340 wide, which leaves a gap of 40 between
        // them.
        UiButton(world, "YesButton", panel, {0.5f, 0}, {-190, 110}, {340, 130}, yesCaption, kYes);
        Button* no = UiButton(world, "NoButton", panel, {0.5f, 0}, {190, 110}, {340, 130}, "No", kNo);
        MakeModal(panel, modal::kOffer, no);
        GameObject* overlay = nullptr;
        // A purchase covers the middle of the screen with a second dialog, while the ad kind needs
        // just a small badge in the top right corner.
        if (fullOverlay) {
            overlay = UiDialog(world, overlayName, root, {760, 360}, "Shop", modal::kOffer);
            UiLabel(world, "Text", overlay, kCentre, {0, -30}, {700, 120}, 46, "Completing your purchase...");
        } else {
            overlay = &UiPanelAt(world, overlayName, root, layout::kTopRight, layout::kTopRight,
                                 {-layout::kEdge, -layout::kEdge}, {160, 90}, kBadge)
                           ->gameObject();
            UiLabel(world, "Text", overlay, kCentre, Vec2(0), {160, 90}, 44, "AD")->bold = true;
        }
        // Whichever kind was built, it starts hidden.
        overlay->SetActive(false);
    }
    // Both paths end here, so the parts are fetched by name for a new canvas as well as a found
    // one. The lookups are not checked for null: renaming a child above without changing its name
    // here breaks every offer of the kind.
    OfferPanel parts;
    parts.panel = root->FindChild("Panel");
    parts.overlay = root->FindChild(overlayName);
    parts.yes = parts.panel->FindChild("YesButton")->GetComponent<Button>();
    parts.no = parts.panel->FindChild("NoButton")->GetComponent<Button>();
    parts.question = parts.panel->FindChild("Question")->GetComponent<Text>();
    return parts;
}

// The offer's volume, a swaying gift box and its package sign; returns the sign's label.
Text* OfferObject(World& world, GameObject* offer, const Color& color) {
    auto* box = offer->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = kVolume;
    // Lifted by half its height, so the volume rises from the offer's position to 3 m above it
    // instead of sinking halfway into the street.
    box->center = Vec3(0, kVolume.y * 0.5f, 0);
    offer->layer = Layers::kIgnoreRaycast;
    auto material = Material::Create(ShaderKind::Unlit, "OfferGift");
    material->SetColor(color);
    auto* gift = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Gift", offer);
    gift->transform().SetLocalPosition(Vec3(0, 1.0f, 0));
    gift->transform().SetLocalScale(Vec3(0.9f));
    gift->SetSharedMaterial(material);
    auto* sway = gift->gameObject().AddComponent<BounceMover>();
    sway->amplitude = 0.15f;
    sway->moveSpeed = 2;
    GameObject* sign = world.CreateObject("Sign", offer);
    sign->transform().SetLocalPosition(Vec3(0, 3.4f, 0));
    // The canvas is laid out in units and shrunk to metres here. 240 units become 1.92 m, so the
    // sign spans about 2.44 to 4.36 m and hangs clear above the gift.
    sign->transform().SetLocalScale(Vec3(kMetresPerUnit));
    sign->AddComponent<RectTransform>()->sizeDelta = kSignSize;
    sign->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    UiPanel(world, "Panel", sign, kCentre, Vec2(0), kSignSize, Color(0.04f, 0.06f, 0.12f, 0.8f))
        ->gameObject().GetComponent<RectTransform>()->Stretch();
    // 20 units less than the sign in each direction keeps the text off the panel's edge. It starts
    // empty; Wire passes the label to the offer as its rewardText.
    Text* label = UiLabel(world, "Package", sign, kCentre, Vec2(0), kSignSize - Vec2(20), 40, "");
    label->bold = true;
    return label;
}

// Groups offers under one "Offers" node, made on first use. The position is set after parenting
// and in world space, so it holds wherever that node stands.
GameObject* OfferRoot(World& world, const std::string& name, const Vec3& position) {
    GameObject* offers = world.Find("Offers");
    if (!offers) offers = world.CreateObject("Offers");
    GameObject* g = world.CreateObject(name, offers);
    g->transform().SetPosition(position);
    return g;
}

// A template because BonusReward and InAppBonus are filled through fields of the same names; a
// type lacking one of them will not compile. The overlay is left to the callers, since its field
// is named differently in each.
template <class Offer>
void Wire(World& world, Offer& offer, const OfferPanel& panel, Text* package) {
    // Looked up once, while building, so the player should be in the world before the offers are
    // added.
    offer.player = world.FindWithTag("Player");
    offer.confirmationOverlay = panel.panel;
    offer.yesButton = panel.yes;
    offer.noButton = panel.no;
    offer.confirmationText = panel.question;
    offer.rewardText = package;
    offer.mainGameCanvas = HudCanvas(world);
}

}  // namespace

// The scope lasts until the return, so it also covers the fields filled in after AddComponent. The
// amounts are stored as given, with no range check.
BonusReward* AddBonusReward(World& world, const std::string& name, const Vec3& position, int wins, int jumps,
                            float heightMetres) {
    World::ConstructionScope scope(world);
    GameObject* g = OfferRoot(world, name, position);
    Text* package = OfferObject(world, g, Color(0.95f, 0.75f, 0.2f, 1));
    OfferPanel panel = EnsureOfferPanel(world, "BonusOffer", "Bonus", "Yes (AD)", "AdOverlay", false);
    auto* offer = g->AddComponent<BonusReward>();
    Wire(world, *offer, panel, package);
    offer->adOverlay = panel.overlay;
    offer->rewardWinBonus = wins;
    offer->rewardJumpBonus = jumps;
    offer->rewardHeightBonusInMeters = heightMetres;
    return offer;
}

// Same steps as AddBonusReward with the shop's panel and a green gift. This kind carries no height
// reward.
InAppBonus* AddInAppBonus(World& world, const std::string& name, const Vec3& position, int wins, int jumps) {
    World::ConstructionScope scope(world);
    GameObject* g = OfferRoot(world, name, position);
    Text* package = OfferObject(world, g, Color(0.4f, 0.85f, 0.5f, 1));
    OfferPanel panel = EnsureOfferPanel(world, "InAppOffer", "Shop", "Buy", "ShopOverlay", true);
    auto* offer = g->AddComponent<InAppBonus>();
    Wire(world, *offer, panel, package);
    offer->shopOverlay = panel.overlay;
    offer->inappWinBonus = wins;
    offer->inappJumpBonus = jumps;
    return offer;
}

}  // namespace sky::content
