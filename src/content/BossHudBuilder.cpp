// The boss health bar on the HUD, and the sky and developer keys of the city.
#include "ambience/BackgroundColorChanger.h"
#include "ambience/CreativeModeTool.h"
#include "ambience/SkyboxController.h"
#include "bots/BotProgressBarController.h"
#include "content/BossArenaBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {
// Under the nickname and the height at the top centre, narrow enough to clear the
// counters down the left on a portrait phone.
constexpr Vec2 kBarSize{340, 92};
// Measured downward from the top edge; AddBossHealthBar negates it because UI y grows upward.
constexpr float kBarTop = layout::kEdge + 116;
}  // namespace

BotProgressBarController* AddBossHealthBar(World& world) {
    World::ConstructionScope scope(world);
    GameObject* hud = HudCanvas(world);
    GameObject* panel = &UiPanelAt(world, "BossHealthBar", hud, layout::kTop, layout::kTop, {0, -kBarTop}, kBarSize,
                                   Color(0.06f, 0.08f, 0.14f, 0.72f))
                             ->gameObject();
    UiText(world, "Name", panel, layout::kTop, layout::kTop, {0, -4}, {320, 34}, 26, TextAlignment::MiddleCenter,
           Color(1, 0.75f, 0.7f, 1))
        ->text = "BOSS";
    // Bar is anchored and pivoted at the panel's bottom, while Name hangs from its top. In the
    // 92-unit panel Name covers 4 to 38 from the top and Bar 42 to 82, which leaves 4 between
    // them, so changing one height means checking the other.
    GameObject* bar = UiElement(world, "Bar", panel, {0.5f, 0}, {0.5f, 0}, {0, 10}, {316, 40});
    auto* slider = bar->AddComponent<Slider>();
    // The slider only displays health; the player must not be able to drag it.
    slider->interactable = false;
    UiPanel(world, "Track", bar, layout::kCentre, Vec2(0), {316, 40}, Color(0, 0, 0, 0.6f))
        ->gameObject()
        .GetComponent<RectTransform>()
        ->Stretch();
    Image* fill = UiPanel(world, "Fill", bar, layout::kCentre, Vec2(0), {316, 40}, Color(0.9f, 0.2f, 0.2f, 1));
    fill->raycastTarget = false;
    fill->gameObject().GetComponent<RectTransform>()->Stretch();
    slider->fillRect = fill->gameObject().GetComponent<RectTransform>();
    Text* percent = UiLabel(world, "Percent", bar, layout::kCentre, Vec2(0), {316, 40}, 26, "100%");
    percent->bold = true;
    // Hidden only once the whole panel is built, so the bar does not show before there is a boss
    // to report on.
    panel->SetActive(false);

    // The controller sits on an object of its own, outside the panel. Hiding the panel also
    // switches off whatever is below it, and a controller there could not run to show it again.
    auto* controller = world.CreateObject("BotProgressBar")->AddComponent<BotProgressBarController>();
    controller->progressSlider = slider;
    controller->progressUI = panel;
    controller->healthPercentText = percent;
    return controller;
}

void AddCityAmbience(World& world) {
    World::ConstructionScope scope(world);
    GameObject* ambience = world.CreateObject("Ambience");
    RenderSettings* rs = RenderSettings::Of(world);
    GameObject* ground = world.Find("City/Ground/Streets", true);
    // The sky zone needs render settings with a skybox and the city's street ground, so build the
    // city and set the skybox before calling this. If one of them is absent, no SkyboxController
    // is added, but the background changer and the developer tool still are.
    if (rs && rs->skybox && ground) {
        auto* sky = ambience->AddComponent<SkyboxController>();
        SkyboxController::SkyboxZone zone;
        zone.zoneName = "City";
        zone.ground = ground;
        zone.skyboxMaterial = rs->skybox;
        sky->skyboxZones.push_back(zone);
    }
    ambience->AddComponent<BackgroundColorChanger>();
    world.CreateObject("CreativeModeTool")->AddComponent<CreativeModeTool>();
}

}  // namespace sky::content
