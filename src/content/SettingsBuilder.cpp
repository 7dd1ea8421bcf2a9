/*
 * Builds the settings overlay as a tree of UI objects and hands its controls to one
 * SettingsManager on the root. BuildSettingsScreen makes the canvas, backdrop and panel first,
 * then fills the manager's slider and button fields as it creates the widgets. The restart
 * question is a box inside the panel, built after the panel's other widgets and switched off. No
 * click is handled here: the code creates, places and connects.
 */
#include "content/SettingsBuilder.h"

#include <string>

#include "audio/SettingsManager.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

using layout::kBottom;
using layout::kCentre;
using layout::kTop;
constexpr float kRowWidth = 640;

const Color kPanelColor{0.1f, 0.13f, 0.22f, 0.96f};
const Color kTrack{1, 1, 1, 0.18f};
const Color kAccent{0.3f, 0.75f, 1, 1};

// One labelled slider row: caption above, a track with a fill and a round-ish handle.
Slider* SliderRow(World& world, const std::string& name, GameObject* panel, float top, const std::string& caption) {
    // `top` is the distance below the panel's top edge, negated because y grows upwards. A row is
    // 110 high and the callers step by 130, which leaves 20 between rows.
    GameObject* row = UiElement(world, name, panel, kTop, kTop, {0, -top}, {kRowWidth, 110});
    Text* label = UiLabel(world, "Caption", row, kTop, {0, -20}, {kRowWidth, 40}, 32, caption);
    label->alignment = TextAlignment::MiddleLeft;
    GameObject* track = &UiPanel(world, "Track", row, kBottom, {0, 30}, {kRowWidth, 28}, kTrack)->gameObject();
    auto* slider = track->AddComponent<Slider>();
    Image* fill = UiPanel(world, "Fill", track, {0, 0.5f}, Vec2(0), Vec2(0), kAccent);
    // Fill and handle ignore raycasts, so a press on them reaches the track, the object that
    // carries the Slider.
    fill->raycastTarget = false;
    fill->gameObject().GetComponent<RectTransform>()->Stretch();
    slider->fillRect = fill->gameObject().GetComponent<RectTransform>();
    GameObject* handle = UiElement(world, "Handle", track, {0, 0.5f}, kCentre, Vec2(0), {56, 56});
    handle->AddComponent<Image>()->raycastTarget = false;
    slider->handleRect = handle->GetComponent<RectTransform>();
    return slider;
}

// Fills the confirm and cancel buttons of `settings` but returns the box still active: the caller
// hides it and stores it as restartConfirmation.
GameObject* BuildConfirmation(World& world, GameObject* panel, SettingsManager& settings) {
    GameObject* box = &UiPanel(world, "RestartConfirmation", panel, kCentre, Vec2(0), {700, 420},
                               Color(0.16f, 0.08f, 0.1f, 0.98f))
                           ->gameObject();
    UiLabel(world, "Question", box, kTop, {0, -70}, {660, 70}, 44, "Start over?")->bold = true;
    UiLabel(world, "Warning", box, kTop, {0, -150}, {660, 80}, 28, "All wins, heights and pets will be lost.");
    // Anchored at a quarter and three quarters of the 700 wide box, the buttons are 350 apart; at
    // 280 wide each, 70 stays free between them.
    settings.confirmRestartButton =
        UiButton(world, "ConfirmRestartButton", box, {0.25f, 0}, {0, 90}, {280, 100}, "Restart", Color(0.85f, 0.25f, 0.25f, 1));
    settings.cancelRestartButton =
        UiButton(world, "CancelRestartButton", box, {0.75f, 0}, {0, 90}, {280, 100}, "Cancel", Color(0.3f, 0.35f, 0.5f, 1));
    return box;
}

}  // namespace

GameObject* BuildSettingsScreen(World& world) {
    // The scope spans the whole function: the manager is added with its fields still empty, and
    // they are filled before the scope ends.
    World::ConstructionScope scope(world);
    GameObject* root = &RootCanvas(world, "Settings", 20)->gameObject();
    UiBackdrop(world, root, Color(0, 0, 0, 0.6f));
    GameObject* panel = &UiPanel(world, "Panel", root, kCentre, Vec2(0), {760, 860}, kPanelColor)->gameObject();
    // Taller than a landscape phone leaves room for: it shrinks as a whole instead of losing its Close button.
    auto* rect = panel->GetComponent<RectTransform>();
    rect->shrinkToFit = true;
    rect->fitMargin = layout::kEdge;
    UiLabel(world, "Title", panel, kTop, {0, -60}, {700, 90}, 60, "Settings")->bold = true;

    auto* settings = root->AddComponent<SettingsManager>();
    settings->musicVolumeSlider = SliderRow(world, "MusicSlider", panel, 130, "Music");
    settings->sfxVolumeSlider = SliderRow(world, "SfxSlider", panel, 260, "Sound effects");
    settings->sensitivitySlider = SliderRow(world, "SensitivitySlider", panel, 390, "Camera sensitivity");
    settings->RestartButton =
        UiButton(world, "RestartButton", panel, kBottom, {0, 200}, {420, 100}, "Restart game", Color(0.55f, 0.2f, 0.25f, 1));
    Button* close =
        UiButton(world, "CloseButton", panel, kBottom, {0, 70}, {320, 100}, "Close", Color(0.85f, 0.25f, 0.25f, 1));
    // The whole overlay is the dialog: its backdrop hides with it when another one takes the screen.
    MakeModal(root, modal::kSettings, close);
    // As a child of the panel, the box shrinks and hides together with it.
    GameObject* confirmation = BuildConfirmation(world, panel, *settings);
    confirmation->SetActive(false);
    settings->restartConfirmation = confirmation;
    // The manager hides the screen when it wakes: it starts closed.
    return root;
}

}  // namespace sky::content
