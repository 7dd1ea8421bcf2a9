#include "content/CheckpointBuilder.h"

#include <string>

#include "bonuses/BonusSparkle.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/GameAutoSave.h"
#include "save/GameDeathController.h"
#include "save/GameLoadPoint.h"
#include "save/GameLoadZoneActivate.h"
#include "save/GameSavePoint.h"

namespace sky::content {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

GameObject* TriggerBox(World& world, const std::string& name, Vec3 position, Vec3 size, GameObject* parent) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetPosition(position);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return g;
}

GameObject* Element(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    return UiElement(world, name, parent, anchor, kCentre, position, size);
}

Text* Label(World& world, const std::string& name, GameObject* parent, Vec2 position, Vec2 size, float fontSize,
            const std::string& caption) {
    auto* text = Element(world, name, parent, kCentre, position, size)->AddComponent<Text>();
    text->text = caption;
    text->fontSize = fontSize;
    text->alignment = TextAlignment::MiddleCenter;
    text->bold = true;
    text->raycastTarget = false;
    return text;
}

Button* TextButton(World& world, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                   const std::string& caption, const Color& color) {
    GameObject* g = Element(world, name, parent, kCentre, position, size);
    g->AddComponent<Image>()->color = color;
    auto* button = g->AddComponent<Button>();
    Label(world, "Text", g, Vec2(0), size, 40, caption);
    return button;
}

// A short burst of gold sparks over the cube; it plays only when the cube saves.
void SaveSparks(World& world, GameSavePoint& point) {
    GameObject* g = world.CreateObject("SaveEffect", &point.gameObject());
    g->transform().SetLocalPosition(Vec3(0, 1, 0));
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 30, 1, 0.01f}};
    ps->startLifetime = FloatRange(0.5f, 0.9f);
    ps->startSpeed = FloatRange(2.5f, 5.5f);
    ps->startSize = FloatRange(0.2f, 0.4f);
    // Saturated gold reads on the pale plaza as well as against the sky; they shrink as they fall.
    ps->startColor = ColorRange(Color(1, 0.62f, 0.08f, 1), Color(1, 0.9f, 0.35f, 1));
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0.2f);
    ps->sizeOverLifetimeEnd = 0.35f;
    ps->gravityModifier = 0.4f;
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.5f;
    ps->playOnAwake = false;
    point.saveEffect = ps;
}

// What the player sees of a save cube: a small cube that glows, turning slowly, and a
// few sparks that keep rising from it.
void VisibleCube(World& world, GameSavePoint& point) {
    auto* cube = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Cube", &point.gameObject());
    cube->transform().SetLocalScale(Vec3(0.6f));
    cube->transform().SetLocalRotation(math::Euler(35, 45, 0));
    auto glow = Material::Create(ShaderKind::Unlit, "SaveCubeGlow");
    glow->SetColor(Color(0.35f, 0.85f, 1.0f, 1));
    cube->SetSharedMaterial(std::move(glow));
    cube->castShadows = false;

    GameObject* sparkle = world.CreateObject("Sparkle", &point.gameObject());
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->duration = 1;
    ps->looping = true;
    ps->rateOverTime = 6;
    ps->startLifetime = FloatRange(0.6f, 1.2f);
    ps->startSpeed = FloatRange(0.3f, 0.8f);
    ps->startSize = FloatRange(0.1f, 0.2f);
    ps->startColor = ColorRange(Color(0.2f, 0.85f, 1, 1), Color(0.8f, 1, 1, 1));
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.4f;
    ps->playOnAwake = true;
    auto* glitter = sparkle->AddComponent<BonusSparkle>();
    glitter->sparkleEffect = ps;
    glitter->ActivateSparkle();
}

}  // namespace

GameSavePoint* AddSavePoint(World& world, Vec3 position, int number, const SavePointSettings& settings,
                            GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* g = TriggerBox(world, "SaveCube (" + std::to_string(number) + ")", position, settings.size, parent);
    auto* point = g->AddComponent<GameSavePoint>();
    point->useSimpleCheckpoint = settings.useSimpleCheckpoint;
    if (AudioSystem* audio = world.GetSystem<AudioSystem>()) point->saveSound = audio->clips().Find("RewardBonus");
    VisibleCube(world, *point);
    SaveSparks(world, *point);
    return point;
}

GameLoadPoint* AddLoadPoint(World& world, Vec3 position, Vec3 size, bool useSimpleCheckpoint, GameObject* parent) {
    World::ConstructionScope scope(world);
    auto* point = TriggerBox(world, "LoadPoint", position, size, parent)->AddComponent<GameLoadPoint>();
    point->useSimpleCheckpoint = useSimpleCheckpoint;
    return point;
}

GameLoadZoneActivate* AddLoadZone(World& world, Vec3 position, Vec3 size, GameObject* target, GameObject* parent) {
    World::ConstructionScope scope(world);
    auto* zone = TriggerBox(world, "LoadZone", position, size, parent)->AddComponent<GameLoadZoneActivate>();
    zone->objectToActivate = target;
    return zone;
}

GameAutoSave* AddAutoSave(World& world, bool enabled) {
    auto* autoSave = world.CreateObject("GameAutoSave")->AddComponent<GameAutoSave>();
    if (enabled) autoSave->EnableAutoSave();
    return autoSave;
}

GameDeathController* AddDeathOverlay(World& world) {
    World::ConstructionScope scope(world);
    auto* death = world.CreateObject("GameDeathController")->AddComponent<GameDeathController>();
    // A scene without a HUD shows no UI at all; the controller then respawns at once.
    if (!world.FindWithTag("GameCanvas")) {
        Log::Warning("[CheckpointBuilder] Холст с тегом GameCanvas не найден, оверлей смерти не построен");
        return death;
    }
    // A canvas of its own, not a child of the HUD: offers hide the HUD, and a death during
    // one must still ask its question. It is the most urgent dialog, above every other.
    Canvas* canvas = RootCanvas(world, "DeathOverlay", ModalPanel::kSortOrder);
    canvas->fitSafeArea = false;  // the red wash covers notches too
    GameObject* overlay = &canvas->gameObject();
    UiBackdrop(world, overlay, Color(0.25f, 0.02f, 0.04f, 0.7f));
    Text* title = Label(world, "Title", overlay, Vec2(0), {layout::kDialogWidth, 130}, 84, "You were caught!");
    title->wordWrap = false;
    auto* titleRect = title->gameObject().GetComponent<RectTransform>();
    titleRect->SetAnchor(layout::kTop);
    titleRect->pivot = layout::kTop;
    titleRect->anchoredPosition = {0, -40};
    // The question sits below the title on every screen and shrinks on a short one.
    GameObject* panel = Element(world, "Confirmation", overlay, kCentre, {0, -80}, {860, 640});
    auto* fit = panel->GetComponent<RectTransform>();
    fit->shrinkToFit = true;
    fit->fitMargin = layout::kEdge;
    panel->AddComponent<Image>()->color = Color(0.1f, 0.13f, 0.22f, 0.96f);
    Label(world, "Message", panel, {0, 200}, {780, 160}, 48, "Skip ahead to the next save point?");
    Button* yes = TextButton(world, "ContinueButton", panel, {0, 10}, {700, 130}, "Watch an ad and skip ahead",
                             Color(0.2f, 0.7f, 0.35f, 1));
    Button* no = TextButton(world, "RespawnButton", panel, {0, -180}, {700, 110}, "Respawn at the checkpoint",
                            Color(0.35f, 0.38f, 0.5f, 1));
    // Not closable by Escape: the death waits for one of its two answers.
    MakeModal(overlay, modal::kDeath);

    // Hidden from the start: after a restart the surviving controller's duplicate never
    // wakes to hide it, and an open overlay would hold the screen above every dialog.
    overlay->SetActive(false);
    death->deathOverlay = overlay;
    death->confirmationOverlay = panel;
    death->yesButton = yes;
    death->noButton = no;
    return death;
}

}  // namespace sky::content
