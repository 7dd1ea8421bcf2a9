// The luck wheel: its panel on a canvas of its own (the manager lives on that canvas's
// object, so a spin and the cooldown go on while the panel is closed), the HUD button
// that opens it, and its landmark on the start plaza.
#include <cmath>
#include <string>
#include <vector>

#include "bonuses/BonusRotator.h"
#include "bonuses/BonusSparkle.h"
#include "bonuses/LuckSpinController.h"
#include "bonuses/LuckSpinManager.h"
#include "content/BonusBuilder.h"
#include "content/CityMaterials.h"
#include "content/Colliders.h"
#include "content/ProgressionBuilder.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

using layout::kCentre;
using layout::kEdge;
using layout::kTopRight;

constexpr float kWheelSize = 600;  // canvas units
struct Prize {
    const char* name;
    const char* label;
    RewardType type;
    int count;
    float heightUnits;
    float percent;
    Color color;
};
// By resting angle: prize i is under the pointer when the wheel has turned i sectors.
const Prize kPrizes[] = {
    {"1 Win", "1\nWIN", RewardType::Wins, 1, 0, 25, {0.95f, 0.7f, 0.15f, 1}},
    {"+1 Jump", "+1\nJUMP", RewardType::Jumps, 1, 0, 20, {0.25f, 0.55f, 0.95f, 1}},
    {"+2m Height", "+2m", RewardType::Height, 0, 200, 15, {0.3f, 0.8f, 0.4f, 1}},
    {"3 Wins", "3\nWINS", RewardType::Wins, 3, 0, 10, {0.9f, 0.45f, 0.15f, 1}},
    {"+2 Jumps", "+2\nJUMPS", RewardType::Jumps, 2, 0, 10, {0.45f, 0.35f, 0.9f, 1}},
    {"+5m Height", "+5m", RewardType::Height, 0, 500, 8, {0.2f, 0.7f, 0.7f, 1}},
    {"5 Wins", "5\nWINS", RewardType::Wins, 5, 0, 7, {0.85f, 0.3f, 0.5f, 1}},
    {"10 Wins", "10\nWINS", RewardType::Wins, 10, 0, 5, {0.85f, 0.2f, 0.2f, 1}},
};
constexpr int kSectors = static_cast<int>(std::size(kPrizes));

Image* Disc(World& world, const std::string& name, GameObject* parent, Vec2 position, float size, const Color& color) {
    Image* d = UiPanel(world, name, parent, kCentre, position, {size, size}, color);
    d->type = ImageType::Filled;
    d->fillMethod = FillMethod::Radial360;
    d->fillInEllipse = true;
    d->raycastTarget = false;
    return d;
}

// The wheel: one pie slice per prize, prize i centred i sectors clockwise from the
// top (the wheel turns counter-clockwise to bring it under the pointer), and its label.
GameObject* BuildWheel(World& world, GameObject* panel, std::vector<RectTransform*>& sectorUIs) {
    Disc(world, "Rim", panel, {0, 20}, kWheelSize + 36, Color(0.95f, 0.85f, 0.5f, 1));
    GameObject* wheel = UiElement(world, "Wheel", panel, kCentre, kCentre, {0, 20}, {kWheelSize, kWheelSize});
    const float slice = 360.0f / static_cast<float>(kSectors);
    for (int i = 0; i < kSectors; ++i) {
        const Prize& p = kPrizes[i];
        Image* s = Disc(world, "Sector" + std::to_string(i), wheel, Vec2(0), kWheelSize, p.color);
        s->fillAmount = 1.0f / static_cast<float>(kSectors);
        s->fillOrigin = 2;  // top
        s->fillClockwise = true;
        s->transform().SetLocalRotation(math::Euler(0, 0, -(static_cast<float>(i) - 0.5f) * slice));
        sectorUIs.push_back(s->gameObject().GetComponent<RectTransform>());
        const float a = glm::radians(static_cast<float>(i) * slice);
        const float r = kWheelSize * 0.34f;
        Text* label = UiLabel(world, "Label" + std::to_string(i), wheel, kCentre, {r * std::sin(a), r * std::cos(a)},
                              {150, 110}, 34, p.label);
        label->bold = true;
    }
    Disc(world, "Hub", wheel, Vec2(0), 110, Color(0.15f, 0.17f, 0.25f, 1));
    return wheel;
}

LuckSpinManager* BuildPanel(World& world) {
    GameObject* root = &RootCanvas(world, "LuckWheel", 15)->gameObject();
    GameObject* panel = UiDialog(world, "Panel", root, {860, 1060}, "Luck Wheel", modal::kSettings);
    std::vector<RectTransform*> sectorUIs;
    GameObject* wheel = BuildWheel(world, panel, sectorUIs);
    // The pointer: a diamond over the rim at the top, outside the wheel.
    Image* pointer = UiPanel(world, "Pointer", panel, kCentre, {0, 20 + kWheelSize * 0.5f + 6}, {54, 54},
                             Color(0.98f, 0.98f, 1, 1));
    pointer->transform().SetLocalRotation(math::Euler(0, 0, 45));
    Button* spin = UiButton(world, "SpinButton", panel, {0.5f, 0}, {0, 100}, {420, 120}, "SPIN (AD)",
                            Color(0.2f, 0.68f, 0.3f, 1), 46);
    Button* close = UiButton(world, "CloseButton", panel, {1, 1}, {-30, -30}, {150, 80}, "Close",
                             Color(0.8f, 0.26f, 0.26f, 1), 32, {1, 1});
    MakeModal(panel, modal::kSettings, close);
    GameObject* timer = UiElement(world, "Timer", panel, {0.5f, 0}, kCentre, {0, 100}, {520, 120});
    UiLabel(world, "Caption", timer, kCentre, {0, 30}, {520, 50}, 30, "Next spin in");
    Text* countdown = UiLabel(world, "Text", timer, kCentre, {0, -20}, {520, 60}, 48, "");
    countdown->bold = true;

    auto* controller = root->AddComponent<LuckSpinController>();
    controller->wheel = wheel->GetComponent<RectTransform>();
    controller->pointer = pointer->gameObject().GetComponent<RectTransform>();
    // The controller's percentages go round the other way: sector a rests at prize (N - a) mod N.
    for (int a = 0; a < kSectors; ++a) {
        const int prize = (kSectors - a) % kSectors;
        controller->sectors.push_back({Ref<RectTransform>(sectorUIs[static_cast<size_t>(prize)]), kPrizes[prize].percent});
    }
    auto* manager = root->AddComponent<LuckSpinManager>();
    manager->wheel = controller->wheel;
    for (const Prize& p : kPrizes) manager->sectorRewards.push_back({p.name, p.type, p.count, p.heightUnits});
    manager->spinCanvas = panel;
    manager->luckSpinExitButton = close;
    manager->spinButton = spin;
    manager->timerUI = timer;
    manager->cooldownText = countdown;
    return manager;
}

// Top right, beside the pets button under the settings button (below them a landscape
// phone's zoom slider reaches up); the badge on its corner and the countdown under it.
void BuildHudButton(World& world, LuckSpinManager& manager) {
    GameObject* hud = HudCanvas(world);
    const Vec2 besidePets{-(kEdge + 200 + 16), -(kEdge + 92 + 16)};
    Button* open = UiButton(world, "LuckWheelButton", hud, kTopRight, besidePets, {200, 80}, "Luck Wheel",
                            Color(0.75f, 0.35f, 0.75f, 0.95f), 30, kTopRight);
    Image* badge = UiPanelAt(world, "Badge", &open->gameObject(), {0, 1}, kCentre, {4, -4}, {30, 30},
                             Color(1, 0.2f, 0.2f, 1));
    badge->raycastTarget = false;
    Text* cooldown = UiText(world, "Cooldown", &open->gameObject(), {0.5f, 0}, {0.5f, 1}, {0, -4}, {200, 44}, 30,
                            TextAlignment::MiddleCenter);
    cooldown->bold = true;
    manager.mainMenuSpinButton = open;
    manager.warningImage = badge;
    manager.externalCooldownText = cooldown;
    manager.gameCanvas = hud;
}

// A wheel on a post facing the avenue, turning slowly, with a glitter and a sign.
void BuildStand(World& world, const Vec3& position) {
    const CityMaterials& m = CityMaterials::Shared();
    GameObject* stand = world.CreateObject("LuckWheelStand");
    stand->transform().SetPosition(position);
    auto* post = AddBox(world, "Post", stand, Vec3(0, 1.5f, 0), Vec3(0.3f, 3, 0.3f), m.roof);
    AddStaticCollider(&post->gameObject(), Vec3(1));
    GameObject* hub = world.CreateObject("Wheel", stand);
    hub->transform().SetLocalPosition(Vec3(0, 3.2f, -0.25f));
    auto* turn = hub->AddComponent<BonusRotator>();
    turn->rotationAxis = Vec3(0, 0, 1);
    turn->rotationSpeed = 40;
    for (int i = 0; i < kSectors; ++i) {
        auto* spoke = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Spoke", hub);
        spoke->transform().SetLocalRotation(math::Euler(0, 0, static_cast<float>(i) * 180.0f / kSectors));
        spoke->transform().SetLocalScale(Vec3(2.6f, 0.5f, 0.1f));
        auto glow = Material::Create(ShaderKind::Unlit, "LuckWheelSpoke");
        glow->SetColor(kPrizes[i].color);
        spoke->SetSharedMaterial(std::move(glow));
        spoke->castShadows = false;
    }
    GameObject* sparkle = world.CreateObject("Sparkle", stand);
    sparkle->transform().SetLocalPosition(Vec3(0, 3.2f, 0));
    AddSparkleEffect(world, sparkle, Color(1, 0.9f, 0.5f, 1), 1.4f)->ActivateSparkle();
    GameObject* sign = world.CreateObject("Sign", stand);
    sign->transform().SetLocalPosition(Vec3(0, 5.0f, 0));
    auto* label = sign->AddComponent<TextLabel3D>();
    label->text = "LUCK WHEEL";
    label->fontSize = 0.7f;
    label->color = Color(1, 0.85f, 0.4f);
}

}  // namespace

LuckSpinManager* AddLuckWheel(World& world, const Vec3& standPosition) {
    World::ConstructionScope scope(world);
    LuckSpinManager* manager = BuildPanel(world);
    BuildHudButton(world, *manager);
    BuildStand(world, standPosition);
    return manager;
}

}  // namespace sky::content
