// The HUD gauges, the signs and boards in the world, and the default city's set of
// lifts, offers and gauges (the world pieces are in ClimbingAidsBuilder.cpp).
#include "content/GaugesBuilder.h"

#include <string>
#include <vector>

#include "content/ProgressionBuilder.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "core/SkyscraperController.h"
#include "hud/AltimeterController.h"
#include "hud/BundleVersionDisplay.h"
#include "hud/CountdownTimer.h"
#include "hud/HeightProgressBarController.h"
#include "hud/HighlightTextBillboard.h"
#include "hud/LeftJumpCountController.h"
#include "hud/SignController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/WinController.h"

namespace sky::content {
namespace {

using layout::kBottom;
using layout::kBottomRight;
using layout::kCentre;
using layout::kEdge;
using layout::kTopRight;

const Color kPanel{0.06f, 0.08f, 0.14f, 0.72f};
const Color kCaption{0.75f, 0.8f, 0.9f, 1};
// Pop-ups: a row under the settings button, clear of the name and height at the top
// centre even on a portrait phone.
constexpr Vec2 kPopUpSize{200, 84};
constexpr float kPopUpTop = 140;
// The bar: bottom centre; on a phone above the touch controls, between the joystick
// and the zoom slider even in portrait.
constexpr Vec2 kBarSize{480, 40};
constexpr float kBarBottomTouch = 400;
// World boards: canvas units and how many metres one of them is.
constexpr float kMetresPerUnit = 0.02f;

GameObject* PopUp(World& world, GameObject* hud, const char* name, const char* caption, float right,
                  const Color& accent) {
    GameObject* panel =
        &UiPanelAt(world, name, hud, kTopRight, kTopRight, {-right, -kPopUpTop}, kPopUpSize, kPanel)->gameObject();
    UiPanelAt(world, "Accent", panel, {0, 0.5f}, {0, 0.5f}, {0, 0}, {8, kPopUpSize.y}, accent);
    UiText(world, "Caption", panel, {0.5f, 1}, {0.5f, 1}, {4, -2}, {180, 26}, 20, TextAlignment::MiddleCenter, kCaption)
        ->text = caption;
    Text* value = UiText(world, "Value", panel, {0.5f, 0}, {0.5f, 0}, {4, 4}, {180, 54}, 44, TextAlignment::MiddleCenter);
    value->bold = true;
    panel->SetActive(false);
    return panel;
}

HeightProgressBarController* ProgressBar(World& world, GameObject* hud, GameObject* gauges) {
    auto* device = world.GetSystem<Device>();
    const float bottom = device && device->isMobile() ? kBarBottomTouch : kEdge + 20;
    GameObject* root = UiElement(world, "HeightProgress", hud, kBottom, kBottom, {0, bottom}, {kBarSize.x, 96});
    Text* name = UiText(world, "Name", root, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kBarSize.x, 46}, 30,
                        TextAlignment::MiddleCenter);
    name->bold = true;
    name->richText = false;
    name->backgroundColor = Color(0, 0, 0, 0.45f);
    GameObject* bar = &UiPanelAt(world, "Bar", root, {0.5f, 0}, {0.5f, 0}, {0, 0}, kBarSize, Color(0, 0, 0, 0.55f))
                           ->gameObject();
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    Image* fill = UiPanel(world, "Fill", bar, kCentre, Vec2(0), kBarSize, Color(0.35f, 0.9f, 0.45f, 1));
    fill->raycastTarget = false;
    auto* fillRect = fill->gameObject().GetComponent<RectTransform>();
    fillRect->Stretch();
    slider->fillRect = fillRect;
    auto* c = gauges->AddComponent<HeightProgressBarController>();
    c->progressSlider = slider;
    c->skyscraperNameText = name;
    c->progressUI = root;
    if (GameObject* player = world.FindWithTag("Player")) c->player = &player->transform();
    return c;
}

// A world-space canvas of `size` canvas units at position, turned the camera's way.
GameObject* Board(World& world, const std::string& name, GameObject* parent, const Vec3& position, Vec2 size) {
    GameObject* root = world.CreateObject(name, parent);
    root->transform().SetPosition(position);
    root->transform().SetLocalScale(Vec3(kMetresPerUnit));
    root->AddComponent<RectTransform>()->sizeDelta = size;
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->faceCamera = false;  // the billboard turns it
    root->AddComponent<HighlightTextBillboard>();
    UiPanel(world, "Panel", root, kCentre, Vec2(0), size, Color(0.04f, 0.06f, 0.12f, 0.8f))
        ->gameObject().GetComponent<RectTransform>()->Stretch();
    return root;
}

// The bar's skyscraper: a presence box around the building (its own trigger) and its
// bottom and top points.
void MakeClimbable(GameObject* building) {
    auto* s = building->GetComponent<SkyscraperController>();
    GameObject* roof = building->FindChild("Roof");
    auto* body = building->FindChild("Body");
    if (!s || !roof || !body) return;
    s->bottomPoint = &building->transform();
    s->topPoint = &roof->transform();
    auto* bodyRenderer = body->GetComponent<MeshRenderer>();
    if (!bodyRenderer) return;
    const Bounds b = bodyRenderer->bounds();
    auto* box = building->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // A few metres round the walls and above the roof: near enough to be climbing it.
    box->size = b.size() + Vec3(6, 4, 6);
    box->center = building->transform().InverseTransformPoint(b.center) + Vec3(0, 2, 0);
    building->layer = Layers::kIgnoreRaycast;
}

}  // namespace

void AddHudGauges(World& world) {
    GameObject* hud = HudCanvas(world);
    if (hud->FindChild("Gauges")) return;
    World::ConstructionScope scope(world);
    GameObject* gauges = world.CreateObject("Gauges", hud);

    GameObject* altimeter = PopUp(world, hud, "Altimeter", "HEIGHT", kEdge, Color(0.35f, 0.9f, 0.45f, 1));
    auto* a = gauges->AddComponent<AltimeterController>();
    a->altimeterCanvas = altimeter;
    a->altimeterText = altimeter->FindChild("Value")->GetComponent<Text>();

    GameObject* jumps =
        PopUp(world, hud, "LeftJumpCount", "JUMPS LEFT", kEdge + kPopUpSize.x + 12, Color(0.3f, 0.6f, 1, 1));
    auto* j = gauges->AddComponent<LeftJumpCountController>();
    j->leftJumpCountCanvas = jumps;
    j->jumpsLeftText = jumps->FindChild("Value")->GetComponent<Text>();

    ProgressBar(world, hud, gauges);

    Text* version = UiText(world, "Version", hud, kBottomRight, kBottomRight, {-kEdge, 4}, {220, 30}, 20,
                           TextAlignment::MiddleRight, Color(1, 1, 1, 0.55f));
    version->richText = false;
    version->gameObject().AddComponent<BundleVersionDisplay>()->versionText = version;
}

SignController* AddRoofSign(World& world, GameObject* building, const std::string& winAwaitMessage) {
    if (!building) return nullptr;
    GameObject* zone = nullptr;
    if (auto* win = building->GetComponentInChildren<WinController>(true)) zone = &win->gameObject();
    GameObject* roof = building->FindChild("Roof");
    auto* roofRenderer = roof ? roof->GetComponent<MeshRenderer>() : nullptr;
    if (!zone || !roofRenderer) {
        Log::Warning("GaugesBuilder: у здания " + building->name + " нет зоны побед на крыше, табличка не создана");
        return nullptr;
    }
    World::ConstructionScope scope(world);
    const Bounds b = roofRenderer->bounds();
    const Vec2 size{780, 220};
    GameObject* board = Board(world, "RoofSign_" + building->name, nullptr, Vec3(b.center.x, b.max().y + 7, b.center.z),
                              size);
    Text* text = UiLabel(world, "Text", board->FindChild("Panel"), kCentre, {70, 0}, {620, 200}, 44, "");
    // The sign's own line breaks: two short lines read from the street.
    text->wordWrap = false;
    // The cup beside the words goes once the roof's win was taken.
    Image* cup = UiPanel(world, "Cup", board->FindChild("Panel"), {0, 0.5f}, {75, 0}, {100, 140}, Color(1, 0.8f, 0.15f, 1));
    auto* sign = board->AddComponent<SignController>();
    sign->signText = text;
    sign->winCupIcon = zone;
    sign->animatedObject = &cup->gameObject();
    sign->winAwaitMessage = winAwaitMessage;
    sign->skyscraperConqueredMessage = "The skyscraper\nhas been conquered";
    return sign;
}

CountdownTimer* AddCountdownBoard(World& world, const Vec3& position, const std::string& caption) {
    World::ConstructionScope scope(world);
    GameObject* board = Board(world, "CountdownBoard", nullptr, position, {520, 170});
    GameObject* panel = board->FindChild("Panel");
    UiLabel(world, "Caption", panel, {0.5f, 1}, {0, -40}, {480, 56}, 36, caption)->color = kCaption;
    Text* time = UiLabel(world, "Time", panel, {0.5f, 0}, {0, 56}, {480, 76}, 56, "");
    time->bold = true;
    time->richText = false;
    auto* timer = board->AddComponent<CountdownTimer>();
    timer->timerText = time;
    return timer;
}

void AddDefaultGauges(World& world) {
    AddHudGauges(world);
    const Vec3 start(0, 0.25f, -4);
    const std::vector<GameObject*> near = BuildingsNearest(world, start);
    // The rooftop wins stand on the four towers nearest the start.
    for (size_t i = 0; i < near.size() && i < 4; ++i) {
        auto* zone = near[i]->GetComponentInChildren<WinController>(true);
        if (!zone) continue;
        MakeClimbable(near[i]);
        const int wins = zone->winValue;
        AddRoofSign(world, near[i],
                    std::to_string(wins) + (wins == 1 ? " win awaits you" : " wins await you") + "\non top of the skyscraper");
    }
    AddClimbingAids(world, near);
    // Up the avenue on the left, above the save cube, where the first view finds it.
    AddCountdownBoard(world, start + Vec3(-15, 7, 32), "NEW SEASON IN");
    // Back on the plaza where a rooftop win sends the player, just below the play area.
    AddPlayerRestore(world, start + Vec3(0, 0, 8), -10);
}

}  // namespace sky::content
