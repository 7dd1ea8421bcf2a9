// The HUD panels of win zones, rebirth and portals; the world pieces are in
// ProgressionBuilder.cpp.
#include <string>

#include "bonuses/BonusAnimationUI.h"
#include "hud/LiveJumpHeightText.h"
#include "content/ProgressionBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameWinController.h"
#include "progression/RebirthController.h"

namespace sky::content {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
const Color kPanelColor{0.08f, 0.1f, 0.18f, 0.94f};
const Color kYes{0.2f, 0.68f, 0.3f, 1};
const Color kNo{0.8f, 0.26f, 0.26f, 1};
const Color kNeutral{0.25f, 0.4f, 0.8f, 1};

Canvas* RootCanvas(World& world, const std::string& name, int sortOrder, GameObject* parent = nullptr) {
    auto* canvas = world.CreateObject(name, parent)->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = sortOrder;
    return canvas;
}

// A centred dialog with a title, hidden until something opens it.
GameObject* Dialog(World& world, const std::string& name, GameObject* parent, Vec2 size, const std::string& title) {
    GameObject* panel = &UiPanel(world, name, parent, kCentre, Vec2(0), size, kPanelColor)->gameObject();
    UiLabel(world, "Title", panel, kTop, {0, -70}, {size.x - 60, 90}, 52, title)->bold = true;
    panel->SetActive(false);
    return panel;
}

}  // namespace

// ---------------------------------------------------------------- pieces

GameObject* UiElement(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                      Vec2 position, Vec2 size) {
    GameObject* g = world.CreateObject(name, parent);
    auto* rect = g->AddComponent<RectTransform>();
    rect->SetAnchor(anchor);
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

Text* UiLabel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
              float fontSize, const std::string& text) {
    auto* label = UiElement(world, name, parent, anchor, kCentre, position, size)->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = TextAlignment::MiddleCenter;
    label->raycastTarget = false;
    label->text = text;
    return label;
}

Image* UiPanel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
               const Color& color) {
    auto* image = UiElement(world, name, parent, anchor, kCentre, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

Button* UiButton(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& caption, const Color& color) {
    Image* image = UiPanel(world, name, parent, anchor, position, size, color);
    auto* button = image->gameObject().AddComponent<Button>();
    UiLabel(world, "Text", &image->gameObject(), kCentre, Vec2(0), size, 42, caption)->bold = true;
    return button;
}

Ref<Text> UndrawnLabel(World& world, const std::string& name, GameObject* parent) {
    auto* label = world.CreateObject(name, parent)->AddComponent<Text>();
    label->raycastTarget = false;
    return Ref<Text>(label);
}

GameObject* HudCanvas(World& world) {
    if (GameObject* hud = world.FindWithTag("GameCanvas")) return hud;
    Log::Warning("ProgressionBuilder: HUD (GameCanvas) не найден, создаём пустой");
    GameObject* hud = &RootCanvas(world, "HUD", 0)->gameObject();
    hud->tag = "GameCanvas";
    return hud;
}

Template WinAnimationTemplate(int wins) {
    return [wins](World& world, GameObject* parent) {
        GameObject* g = UiElement(world, "WinAnimation", parent, kCentre, kCentre, {0, 200}, {600, 160});
        auto* label = g->AddComponent<Text>();
        label->text = "<color=#FFD700>+" + std::to_string(wins) + " WINS</color>";
        label->fontSize = 96;
        label->bold = true;
        label->raycastTarget = false;
        g->AddComponent<BonusAnimationUI>();
        return g;
    };
}

// ---------------------------------------------------------------- offers

KeepHeightOfferParts EnsureKeepHeightOffer(World& world) {
    GameObject* hud = HudCanvas(world);
    KeepHeightOfferParts parts;
    parts.root = hud->FindChild("KeepHeightOffer");
    if (!parts.root) {
        World::ConstructionScope scope(world);
        parts.root = Dialog(world, "KeepHeightOffer", hud, {860, 640}, "Keep your jump height?");
        UiLabel(world, "Caption", parts.root, kCentre, {0, 110}, {780, 60}, 36, "Watch an ad to keep climbing from");
        Text* height = UiLabel(world, "Height", parts.root, kCentre, {0, 20}, {780, 110}, 84, "");
        height->bold = true;
        height->gameObject().AddComponent<LiveJumpHeightText>();
        UiButton(world, "YesButton", parts.root, {0.5f, 0}, {-190, 110}, {340, 130}, "Yes (AD)", kYes);
        UiButton(world, "NoButton", parts.root, {0.5f, 0}, {190, 110}, {340, 130}, "No", kNo);
    }
    parts.yes = parts.root->FindChild("YesButton")->GetComponent<Button>();
    parts.no = parts.root->FindChild("NoButton")->GetComponent<Button>();
    parts.height = parts.root->FindChild("Height")->GetComponent<Text>();
    return parts;
}

PortalOfferParts EnsurePortalOffer(World& world) {
    GameObject* root = world.Find("PortalOffer", true);
    if (!root) {
        World::ConstructionScope scope(world);
        root = &RootCanvas(world, "PortalOffer", 15)->gameObject();
        GameObject* panel = Dialog(world, "Panel", root, {860, 600}, "Portal");
        UiLabel(world, "Question", panel, kCentre, {0, 40}, {780, 200}, 44, "");
        UiButton(world, "YesButton", panel, {0.5f, 0}, {-190, 110}, {340, 130}, "Yes (AD)", kYes);
        UiButton(world, "NoButton", panel, {0.5f, 0}, {190, 110}, {340, 130}, "No", kNo);
        GameObject* badge = &UiPanel(world, "AdOverlay", root, {1, 1}, {-120, -120}, {160, 90}, kNeutral)->gameObject();
        UiLabel(world, "Text", badge, kCentre, Vec2(0), {160, 90}, 44, "AD")->bold = true;
        badge->SetActive(false);
    }
    PortalOfferParts parts;
    parts.panel = root->FindChild("Panel");
    parts.adOverlay = root->FindChild("AdOverlay");
    parts.yes = parts.panel->FindChild("YesButton")->GetComponent<Button>();
    parts.no = parts.panel->FindChild("NoButton")->GetComponent<Button>();
    parts.question = parts.panel->FindChild("Question")->GetComponent<Text>();
    return parts;
}

// ---------------------------------------------------------------- rebirth

void WireRebirthPanel(World& world, RebirthController& station) {
    GameObject* hud = HudCanvas(world);
    GameObject* panel = hud->FindChild("RebirthPanel");
    if (!panel) {
        World::ConstructionScope scope(world);
        Text* sign = UiLabel(world, "RebirthInfo", hud, {0.5f, 0}, {0, 420}, {900, 260}, 40, "");
        UiPanel(world, "Backing", &sign->gameObject(), kCentre, Vec2(0), {920, 280}, Color(0, 0, 0, 0.55f))
            ->raycastTarget = false;
        sign->gameObject().SetActive(false);
        panel = Dialog(world, "RebirthPanel", hud, {900, 1100}, "REBIRTH");
        const char* rows[] = {"Growth now", "Growth after", "Rebirths", "After this one", "Price in wins"};
        const char* names[] = {"CurrentGrowth", "NextGrowth", "CurrentCount", "NextCount", "Price"};
        for (int i = 0; i < 5; ++i) {
            float y = 300 - 110.0f * static_cast<float>(i);
            UiLabel(world, std::string(names[i]) + "Caption", panel, kCentre, {-180, y}, {420, 80}, 38, rows[i]);
            UiLabel(world, names[i], panel, kCentre, {220, y}, {320, 80}, 46, "")->bold = true;
        }
        Image* marker = UiPanel(world, "ReadyMarker", panel, kTop, {340, -70}, {70, 70}, kYes);
        marker->gameObject().SetActive(false);
        UiButton(world, "ApplyButton", panel, {0.5f, 0}, {-200, 300}, {360, 130}, "Rebirth", kYes);
        UiButton(world, "FreeRebirthButton", panel, {0.5f, 0}, {200, 300}, {360, 130}, "Free (AD)", kNeutral);
        UiLabel(world, "FreeRebirthTimer", panel, {0.5f, 0}, {200, 210}, {360, 60}, 36, "");
        UiButton(world, "ExitButton", panel, {0.5f, 0}, {0, 100}, {360, 120}, "Close", kNo);
    }
    auto text = [panel](const char* name) { return panel->FindChild(name)->GetComponent<Text>(); };
    auto button = [panel](const char* name) { return panel->FindChild(name)->GetComponent<Button>(); };
    station.infoText = hud->FindChild("RebirthInfo")->GetComponent<Text>();
    station.rebirthUI = panel;
    station.currentAutoIncrementText = text("CurrentGrowth");
    station.nextAutoIncrementText = text("NextGrowth");
    station.currentRebirthCountText = text("CurrentCount");
    station.nextRebirthCountText = text("NextCount");
    station.winsForRebirthText = text("Price");
    station.freeRebirthTimerText = text("FreeRebirthTimer");
    station.rebirthReadyImage = panel->FindChild("ReadyMarker")->GetComponent<Image>();
    station.applyButton = button("ApplyButton");
    station.exitButton = button("ExitButton");
    station.getFreeRebirthButton = button("FreeRebirthButton");
}

// ---------------------------------------------------------------- location complete

GameWinController* AddLocationCompleteScreen(World& world) {
    if (auto* existing = world.FindObjectOfType<GameWinController>(true)) return existing;
    World::ConstructionScope scope(world);
    GameObject* hud = HudCanvas(world);
    GameObject* screen = Dialog(world, "LocationComplete", hud, {900, 760}, "Location complete!");
    UiLabel(world, "Caption", screen, kCentre, {0, 60}, {800, 120}, 44, "The boss is down. The next location is open.");
    Button* select = UiButton(world, "SelectLevelButton", screen, {0.5f, 0}, {-200, 120}, {380, 130}, "Locations",
                              kNeutral);
    Button* go = UiButton(world, "ContinueButton", screen, {0.5f, 0}, {200, 120}, {380, 130}, "Continue", kYes);
    auto* controller = world.CreateObject("GameWinController")->AddComponent<GameWinController>();
    controller->winScreenUI = screen;
    controller->selectLevelButton = select;
    controller->continueButton = go;
    return controller;
}

}  // namespace sky::content
