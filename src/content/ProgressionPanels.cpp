// The HUD panels of win zones, rebirth and portals; the world pieces are in
// ProgressionBuilder.cpp.
#include <string>

#include "bonuses/BonusAnimationUI.h"
#include "hud/LiveJumpHeightText.h"
#include "content/ProgressionBuilder.h"
#include "content/BonusBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/AdOfferComponent.h"
#include "progression/GameWinController.h"
#include "progression/RebirthController.h"

namespace sky::content {
namespace {

using layout::kCentre;
using layout::kTop;
// Button colours shared by the dialogs: green accepts, red declines or closes, blue is for the
// other choices. The rebirth panel's ready marker and the "AD" badge borrow green and blue.
const Color kYes{0.2f, 0.68f, 0.3f, 1};
const Color kNo{0.8f, 0.26f, 0.26f, 1};
const Color kNeutral{0.25f, 0.4f, 0.8f, 1};

}  // namespace

// ---------------------------------------------------------------- pieces

Ref<Text> UndrawnLabel(World& world, const std::string& name, GameObject* parent) {
    // A plain object with a Text and no canvas above it, so a component can write its value as
    // usual without anything appearing on screen.
    auto* label = world.CreateObject(name, parent)->AddComponent<Text>();
    label->raycastTarget = false;
    return Ref<Text>(label);
}

GameObject* HudCanvas(World& world) {
    if (GameObject* hud = world.FindWithTag("GameCanvas")) return hud;
    Log::Warning("ProgressionBuilder: HUD (GameCanvas) не найден, создаём пустой");
    GameObject* hud = &RootCanvas(world, "HUD", 0)->gameObject();
    // The tag is what the search above looks for; without it each later call would build another
    // HUD, and panels would be spread over several.
    hud->tag = "GameCanvas";
    return hud;
}

Template WinAnimationTemplate(int wins) {
    // The number is captured by value because the template outlives this call. The parent is known
    // only when a copy is made.
    return [wins](World& world, GameObject* parent) {
        GameObject* g = UiElement(world, "WinAnimation", parent, kCentre, kCentre, {0, 400}, {600, 140});
        // It flies in while the keep-height offer asks, so it draws above every dialog.
        auto* layer = g->AddComponent<Canvas>();
        layer->overrideSorting = true;
        layer->sortOrder = modal::kAboveDialogsSortOrder;
        auto* label = g->AddComponent<Text>();
        label->text = "<color=#FFD700>+" + std::to_string(wins) + " WINS</color>";
        label->fontSize = 96;
        label->bold = true;
        // The label lies above the dialogs, so it must not catch touches meant for the buttons
        // beneath it.
        label->raycastTarget = false;
        // Keeps a large number on one line even if it is wider than the 600 unit box.
        label->wordWrap = false;
        // The target is looked up for each copy, from the parent it is placed under, not once when
        // the template is made.
        g->AddComponent<BonusAnimationUI>()->targetPosition = HudCounterTarget(parent, "WinsCounter");
        return g;
    };
}

// ---------------------------------------------------------------- offers

KeepHeightOfferParts EnsureKeepHeightOffer(World& world) {
    // Builds the dialog on the first call and otherwise finds it under the HUD. The parts are then
    // looked up by name either way, so new and existing dialogs go through the same path.
    GameObject* hud = HudCanvas(world);
    KeepHeightOfferParts parts;
    parts.root = hud->FindChild("KeepHeightOffer");
    if (!parts.root) {
        World::ConstructionScope scope(world);
        parts.root = UiDialog(world, "KeepHeightOffer", hud, {860, 640}, "Keep your jump height?", modal::kOffer);
        UiLabel(world, "Caption", parts.root, kCentre, {0, 110}, {780, 60}, 36, "Watch an ad to keep climbing from");
        Text* height = UiLabel(world, "Height", parts.root, kCentre, {0, 20}, {780, 110}, 84, "");
        height->bold = true;
        height->gameObject().AddComponent<LiveJumpHeightText>();
        UiButton(world, "YesButton", parts.root, {0.5f, 0}, {-190, 110}, {340, 130}, "Yes (AD)", kYes);
        Button* no = UiButton(world, "NoButton", parts.root, {0.5f, 0}, {190, 110}, {340, 130}, "No", kNo);
        // Escape declines, as the No button does.
        MakeModal(parts.root, modal::kOffer, no);
    }
    // These names must match the ones given at creation above. The results are used unchecked, so
    // a child has to be renamed in both places.
    parts.yes = parts.root->FindChild("YesButton")->GetComponent<Button>();
    parts.no = parts.root->FindChild("NoButton")->GetComponent<Button>();
    parts.height = parts.root->FindChild("Height")->GetComponent<Text>();
    return parts;
}

// The root name is the dialog's identity. The title is used only when it is built: a second call
// with the same name and another title gets the first dialog, title unchanged.
AdOfferParts EnsureAdOfferDialog(World& world, const std::string& rootName, const std::string& title) {
    GameObject* root = world.Find(rootName, true);
    if (!root) {
        World::ConstructionScope scope(world);
        root = &RootCanvas(world, rootName, 15)->gameObject();
        GameObject* panel = UiDialog(world, "Panel", root, {860, 600}, title, modal::kOffer);
        Text* question = UiLabel(world, "Question", panel, kCentre, {0, 40}, {780, 200}, 44, "");
        // The question starts empty and is written later by the offer that uses it, so its length
        // is not known here and it has to wrap.
        question->wordWrap = true;
        UiButton(world, "YesButton", panel, {0.5f, 0}, {-190, 110}, {340, 130}, "Yes (AD)", kYes);
        Button* no = UiButton(world, "NoButton", panel, {0.5f, 0}, {190, 110}, {340, 130}, "No", kNo);
        MakeModal(panel, modal::kOffer, no);
        // A child of the canvas root, not of the panel, so the badge can be shown while the
        // question itself is hidden.
        GameObject* badge = &UiPanelAt(world, "AdOverlay", root, layout::kTopRight, layout::kTopRight,
                                       {-layout::kEdge, -layout::kEdge}, {160, 90}, kNeutral)
                                 ->gameObject();
        UiLabel(world, "Text", badge, kCentre, Vec2(0), {160, 90}, 44, "AD")->bold = true;
        badge->SetActive(false);
    }
    AdOfferParts parts;
    parts.panel = root->FindChild("Panel");
    parts.adOverlay = root->FindChild("AdOverlay");
    parts.yes = parts.panel->FindChild("YesButton")->GetComponent<Button>();
    parts.no = parts.panel->FindChild("NoButton")->GetComponent<Button>();
    parts.question = parts.panel->FindChild("Question")->GetComponent<Text>();
    return parts;
}

// Offers wired with the same root name hold the same panel, buttons and question text, so a change
// one of them makes to the dialog is seen by the others.
void WireAdOfferDialog(World& world, AdOfferComponent& offer, const std::string& rootName, const std::string& title) {
    AdOfferParts panel = EnsureAdOfferDialog(world, rootName, title);
    offer.adOverlay = panel.adOverlay;
    offer.confirmationOverlay = panel.panel;
    offer.yesButton = panel.yes;
    offer.noButton = panel.no;
    offer.confirmationText = panel.question;
    // The dialog has a canvas of its own outside this object, so hiding the HUD does not take the
    // question away with it.
    offer.mainGameCanvas = HudCanvas(world);
}

// ---------------------------------------------------------------- rebirth

namespace {

// The station's sign: top left, right of the shop's button (on it, the sign hid the
// button) and below the tutorial's instruction, above the stick on a landscape phone.
Text* BuildRebirthSign(World& world, GameObject* hud) {
    Text* sign = UiText(world, "RebirthInfo", hud, layout::kTopLeft, layout::kTopLeft, {layout::kEdge + 220, -450},
                        {540, 140}, 28, TextAlignment::MiddleCenter);
    sign->backgroundColor = Color(0, 0, 0, 0.55f);
    // Hidden from the start; the sign belongs on screen only while the player is at a station.
    sign->gameObject().SetActive(false);
    return sign;
}

GameObject* BuildRebirthPanel(World& world, GameObject* hud) {
    GameObject* panel = UiDialog(world, "RebirthPanel", hud, {layout::kDialogWidth, 1000}, "REBIRTH", modal::kRebirth);
    const char* rows[] = {"Growth now", "Growth after", "Rebirths", "After this one", "Price in wins"};
    const char* names[] = {"CurrentGrowth", "NextGrowth", "CurrentCount", "NextCount", "Price"};
    // Rows and names are paired by index, and the count of 5 must follow both arrays. A value
    // label's name is also what WireRebirthPanel looks up.
    for (int i = 0; i < 5; ++i) {
        // Rows go down from 250 in steps of 90: 250, 160, 70, -20, -110. With labels 80 high that
        // leaves 10 units between them.
        float y = 250 - 90.0f * static_cast<float>(i);
        // The suffix keeps the caption's name apart from its value's, so a lookup of "Price" finds
        // the number and not the words beside it.
        UiLabel(world, std::string(names[i]) + "Caption", panel, kCentre, {-180, y}, {420, 80}, 38, rows[i]);
        UiLabel(world, names[i], panel, kCentre, {220, y}, {320, 80}, 46, "")->bold = true;
    }
    Image* marker = UiPanel(world, "ReadyMarker", panel, kTop, {370, -70}, {70, 70}, kYes);
    // Hidden until a station finds the rebirth ready; it gets this image as rebirthReadyImage.
    marker->gameObject().SetActive(false);
    UiButton(world, "ApplyButton", panel, {0.5f, 0}, {-200, 250}, {360, 120}, "Rebirth", kYes);
    UiButton(world, "FreeRebirthButton", panel, {0.5f, 0}, {200, 250}, {360, 120}, "Free (AD)", kNeutral);
    UiLabel(world, "FreeRebirthTimer", panel, {0.5f, 0}, {200, 155}, {360, 50}, 34, "");
    Button* exit = UiButton(world, "ExitButton", panel, {0.5f, 0}, {0, 66}, {360, 100}, "Close", kNo);
    // The close button doubles as the answer to Escape, so it has to exist before this call.
    MakeModal(panel, modal::kRebirth, exit);
    return panel;
}

}  // namespace

void WireRebirthPanel(World& world, RebirthController& station) {
    GameObject* hud = HudCanvas(world);
    GameObject* panel = hud->FindChild("RebirthPanel");
    // The sign and the panel are built together, so finding the panel is taken as proof that the
    // sign exists as well. Building one without the other would break the "RebirthInfo" lookup
    // below.
    if (!panel) {
        World::ConstructionScope scope(world);
        BuildRebirthSign(world, hud);
        panel = BuildRebirthPanel(world, hud);
    }
    // Both helpers expect the child and its component to be there; the names passed to them must
    // stay the same as in BuildRebirthPanel.
    auto text = [panel](const char* name) { return panel->FindChild(name)->GetComponent<Text>(); };
    auto button = [panel](const char* name) { return panel->FindChild(name)->GetComponent<Button>(); };
    // Looked up on the HUD and not on the panel: the sign is the panel's neighbour and shows while
    // the panel is closed.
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
    // The controller marks the screen as built. A repeated call returns it before anything is
    // created, so there is never a second screen.
    if (auto* existing = world.FindObjectOfType<GameWinController>(true)) return existing;
    World::ConstructionScope scope(world);
    GameObject* hud = HudCanvas(world);
    GameObject* screen = UiDialog(world, "LocationComplete", hud, {layout::kDialogWidth, 760}, "Location complete!",
                                  modal::kOffer);
    Text* caption =
        UiLabel(world, "Caption", screen, kCentre, {0, 60}, {800, 160}, 44, "The boss is down. The next location is open.");
    caption->wordWrap = true;
    Button* select = UiButton(world, "SelectLevelButton", screen, {0.5f, 0}, {-200, 120}, {380, 130}, "Locations",
                              kNeutral);
    Button* go = UiButton(world, "ContinueButton", screen, {0.5f, 0}, {200, 120}, {380, 130}, "Continue", kYes);
    // Escape acts as Continue here, so leaving the screen that way does not open the choice of
    // locations.
    MakeModal(screen, modal::kOffer, go);
    // The controller sits on an object of its own, not on the screen it shows, so hiding the
    // screen does not switch the controller off.
    auto* controller = world.CreateObject("GameWinController")->AddComponent<GameWinController>();
    controller->winScreenUI = screen;
    controller->selectLevelButton = select;
    controller->continueButton = go;
    return controller;
}

}  // namespace sky::content
