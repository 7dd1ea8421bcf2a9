// The portal's goal sign: a world-space canvas above the gate with the portal's name,
// its status and a progress bar of wins against the price.
#include <string>

#include "content/ProgressionBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/PortalController.h"
#include "progression/PortalProgressBarController.h"

namespace sky::content {
namespace {

// Canvas units of the sign and how many metres one of them is: 10.6 m x 4.4 m, a little
// wider than the gate, so its lines read from the start pad 30 m down the avenue.
constexpr Vec2 kSignSize{480, 200};
constexpr float kMetresPerUnit = 0.022f;
// The sign's middle above the portal's base: just clear of the lintel (8 m), low enough to
// stay in the first view from the start pad.
constexpr float kSignHeight = 10.4f;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};

}  // namespace

void AddPortalGoalPanel(World& world, PortalController& portal) {
    World::ConstructionScope scope(world);
    GameObject* root = world.CreateObject("Sign", &portal.gameObject());
    root->transform().SetLocalPosition(Vec3(0, kSignHeight, 0));
    root->transform().SetLocalScale(Vec3(kMetresPerUnit));
    auto* rect = root->AddComponent<RectTransform>();
    rect->sizeDelta = kSignSize;
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->faceCamera = true;

    GameObject* box = &UiPanel(world, "Panel", root, kCentre, Vec2(0), kSignSize, Color(0.04f, 0.06f, 0.12f, 0.8f))
                           ->gameObject();
    box->GetComponent<RectTransform>()->Stretch();
    Text* name = UiLabel(world, "Name", box, kTop, {0, -34}, {460, 54}, 46, portal.portalName);
    name->bold = true;
    name->color = Color(0.6f, 0.9f, 1, 1);
    Text* status = UiLabel(world, "Status", box, kTop, {0, -86}, {460, 48}, 42,
                           std::to_string(portal.Price()) + " wins need");
    GameObject* bar = UiElement(world, "Progress", box, {0.5f, 0}, kCentre, {-45, 44}, {330, 52});
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    UiPanel(world, "Track", bar, kCentre, Vec2(0), {330, 52}, Color(0, 0, 0, 0.55f))
        ->gameObject().GetComponent<RectTransform>()->Stretch();
    Image* fill = UiPanel(world, "Fill", bar, {0, 0.5f}, Vec2(0), {330, 52}, Color(0.95f, 0.6f, 0.1f, 1));
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->gameObject().GetComponent<RectTransform>()->Stretch();
    Image* trophy = UiPanel(world, "Trophy", bar, {0, 0.5f}, Vec2(0), {14, 70}, Color(1, 0.95f, 0.6f, 1));
    Text* count = UiLabel(world, "Count", bar, kCentre, Vec2(0), {330, 52}, 40, "");
    count->bold = true;
    Text* caption = UiLabel(world, "Caption", box, {1, 0}, {-62, 44}, {110, 52}, 38, "wins");

    auto* progress = root->AddComponent<PortalProgressBarController>();
    progress->progressSlider = slider;
    progress->percentageText = count;
    progress->progressBar = fill;
    progress->progressText = caption;
    progress->portalController = &portal;
    progress->trophyIcon = trophy;
    progress->fillAreaRectTransform = fill->gameObject().GetComponent<RectTransform>();
    progress->trophyRectTransform = trophy->gameObject().GetComponent<RectTransform>();
    portal.portalCanvas = canvas;
    portal.portalNameText = name;
    portal.portalStatusText = status;
}

}  // namespace sky::content
