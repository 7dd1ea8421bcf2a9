/*
 * Builds a scene's closing sequence: a trigger on a building's roof, a column of obstacles over
 * the street beside it, and a panel for timing the hits. AddDefaultFinale picks the building with
 * the highest top and hands it to AddFinale, which measures it, places the pieces from those
 * bounds and wires the components together. The finale object and the panel's canvas both start
 * inactive; the zone holds the first and the set-up component is linked to the second. Obstacles
 * store builder functions as their break effects, so no shards or sparks are made while the scene
 * is built.
 */
#include "content/Templates.h"
#include "content/FinaleBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/CityLayout.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "core/SkyscraperController.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelInit.h"
#include "finale/PostLevelObstaclesController.h"
#include "finale/PostLevelObstaclesDestroy.h"
#include "finale/PostLevelPowerAdjust.h"
#include "finale/PostLevelWinZone.h"
#include "finale/ShatterPiece.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
// Has to stay at 2 or more: AddFinale divides the height of the column by this count minus one to
// get the spacing.
constexpr int kObstacleCount = 5;
constexpr int kPowerPanelPriority = modal::kOffer + 100;
constexpr float kStartAboveRoof = 6;     // world units
constexpr float kLowestObstacle = 45;   // world Y: well above the finish height
const Color kObstacleColors[] = {
    {0.95f, 0.3f, 0.3f, 1}, {1, 0.6f, 0.15f, 1}, {0.7f, 0.35f, 0.95f, 1}, {0.2f, 0.8f, 0.95f, 1}, {0.4f, 0.9f, 0.35f, 1},
};

std::shared_ptr<Material> Flat(const Color& c, const char* name, ShaderKind shader = ShaderKind::Lit) {
    return ColourMaterial(c, name, shader);
}

// The position is in world space whatever the parent, but the scale is local, so the size comes
// out as given only under an unscaled parent. The material may be null, as it is for the backdrop.
MeshRenderer* Box(World& world, const std::string& name, GameObject* parent, const Vec3& position, const Vec3& size,
                  std::shared_ptr<Material> material) {
    auto* r = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, name, parent);
    r->transform().SetPosition(position);
    r->transform().SetLocalScale(size);
    r->SetSharedMaterial(std::move(material));
    r->castShadows = false;
    return r;
}

// ---------------------------------------------------------------- the shatter

// Shards of the obstacle thrown out from the break, with a puff of particles; both
// take the colour the obstacle gives the particle system.
GameObject* ShatterPieces(World& world, GameObject* parent) {
    GameObject* g = world.CreateObject("ShatterPieces", parent);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->duration = 0.3f;
    ps->looping = false;
    // With no steady rate, the particles come from the single burst below.
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 60, 1, 0.01f}};
    ps->startLifetime = FloatRange(0.8f, 1.6f);
    ps->startSpeed = FloatRange(4, 10);
    ps->startSize = FloatRange(0.2f, 0.5f);
    ps->gravityModifier = 0.6f;
    ps->shape = ParticleShape::Sphere;
    ps->radius = 1.5f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->playOnAwake = false;
    ps->sizeOverLifetimeEnd = 0.2f;
    // One material shared by all the shards of this break.
    const auto shard = Flat(Color::White(), "Shard");
    const int count = 14;
    // Spreads the shards evenly round a full circle. The angle for i = count would repeat the
    // first, so the loop stops before it; i = 7 of 14 gives 3.1416, straight across from i = 0.
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) / count * 6.2832f;
        const Vec3 out(std::cos(a), 0, std::sin(a));
        // Cycles through the sizes 0.6, 0.95 and 1.3.
        const float s = 0.6f + 0.35f * static_cast<float>(i % 3);
        auto* r = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Shard", g);
        r->transform().SetLocalPosition(out * 1.8f);
        r->transform().SetLocalScale(Vec3(s, s * 0.4f, s * 0.8f));
        r->SetSharedMaterial(shard);
        r->castShadows = false;
        auto* piece = r->gameObject().AddComponent<ShatterPiece>();
        // Speed varies with remainders of 4 and 5, whose pairs repeat only after 20 shards, so no
        // two of the 14 get the same outward and upward speeds. Shard 7 flies out at 5 + 3 = 8 and
        // up at 2 + 2 = 4.
        piece->velocity = out * (5.0f + static_cast<float>(i % 4)) + Vec3(0, 2.0f + static_cast<float>(i % 5), 0);
        piece->spin = Vec3(180 + 40.0f * static_cast<float>(i % 5), 90.0f * static_cast<float>(i % 3), 120);
    }
    return g;
}

// The light companion of ShatterPieces: smaller, faster and shorter-lived particles that fade to
// transparent, with no shard meshes.
GameObject* ShatterSparks(World& world, GameObject* parent) {
    GameObject* g = world.CreateObject("ShatterSparks", parent);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->duration = 0.2f;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 80, 1, 0.01f}};
    ps->startLifetime = FloatRange(0.4f, 0.9f);
    ps->startSpeed = FloatRange(6, 14);
    ps->startSize = FloatRange(0.08f, 0.18f);
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.8f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->playOnAwake = false;
    return g;
}

// ---------------------------------------------------------------- world pieces

GameObject* AddObstacle(World& world, GameObject* column, int index, const Vec3& position) {
    // The index wraps round the palette, so a sixth obstacle would take the first colour again.
    const Color color = kObstacleColors[index % std::size(kObstacleColors)];
    auto* r = Box(world, "Obstacle_" + std::to_string(index + 1), column, position, Vec3(5, 1.2f, 5),
                  Flat(color, "Obstacle"));
    GameObject* g = &r->gameObject();
    auto* box = g->AddComponent<BoxCollider>();
    // A trigger reports the contact without blocking the falling player like a solid box.
    box->isTrigger = true;
    g->layer = Layers::kIgnoreRaycast;
    g->AddComponent<PostLevelObstaclesController>();
    auto* destroy = g->AddComponent<PostLevelObstaclesDestroy>();
    DestructionParticleEffect pieces;
    // The function itself is stored, not an object it has built; the pieces keep the effect's
    // default delay, while the sparks below follow with a delay of their own.
    pieces.particlePrefab = ShatterPieces;
    DestructionParticleEffect sparks;
    sparks.particlePrefab = ShatterSparks;
    sparks.delay = 0.05f;
    sparks.useRandomOffset = true;
    destroy->destructionParticleEffects = {pieces, sparks};
    return g;
}

GameObject* AddZone(World& world, GameObject* building, GameObject* finale, int wins) {
    const Bounds b = DrawnBounds(*building);
    // Half a unit is left free along each roof edge, with a floor of 2 for narrow buildings: a
    // 20-unit side gives 19, a 2.5-unit side gives 2.
    const Vec3 footprint(std::max(2.0f, b.size().x - 1), 3, std::max(2.0f, b.size().z - 1));
    GameObject* zone = world.CreateObject("FinaleZone", building);
    // Raised by half its height so that the trigger's bottom rests on the roof: with a roof at 100
    // it spans 100 to 103.
    zone->transform().SetPosition(Vec3(b.center.x, b.max().y + footprint.y * 0.5f, b.center.z));
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = footprint;
    zone->layer = Layers::kIgnoreRaycast;
    auto* pad = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Pad", zone);
    // Local to the zone's centre: -1.5 + 0.05 puts the middle of the 0.1-thick pad where its
    // underside meets the roof.
    pad->transform().SetLocalPosition(Vec3(0, -footprint.y * 0.5f + 0.05f, 0));
    pad->transform().SetLocalScale(Vec3(footprint.x * 0.6f, 0.1f, footprint.z * 0.6f));
    pad->SetSharedMaterial(Flat(Color(1, 0.35f, 0.6f, 1), "FinalePad", ShaderKind::Unlit));
    pad->castShadows = false;
    GameObject* sign = world.CreateObject("Label", zone);
    sign->transform().SetLocalPosition(Vec3(0, 1.5f, 0));
    auto* label = sign->AddComponent<TextLabel3D>();
    label->text = "FINALE";
    label->color = Color(1, 0.5f, 0.75f);
    label->fontSize = 1.1f;
    auto* c = zone->AddComponent<PostLevelWinZone>();
    c->winValue = wins;
    c->mainGameCanvas = HudCanvas(world);
    c->winValueText = UndrawnLabel(world, "WinValue", zone);
    // This link is how the zone reaches the finale object, which AddFinale leaves inactive.
    c->postLevelObject = finale;
    return zone;
}

// The power panel on a canvas of its own above the HUD, like the other dialogs.
PostLevelPowerAdjust* BuildPowerPanel(World& world, GameObject*& panelOut) {
    GameObject* root = world.CreateObject("FinaleCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = 15;
    auto* adjust = root->AddComponent<PostLevelPowerAdjust>();
    // One sweep takes about a second of real time at the encounter's time scale (0.01).
    adjust->oscillationSpeed = 90;
    // Five additions of 30 to the starting 90 come to the cap of 240.
    adjust->oscillationSpeedUp = 30;
    adjust->maxOscillationSpeed = 240;

    GameObject* panel = world.CreateObject("PowerPanel", root);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->color = Color(0.02f, 0.03f, 0.08f, 0.35f);
    UiLabel(world, "Title", panel, kCentre, {0, 330}, {900, 110}, 76, "TAP TO HIT!")->bold = true;
    UiLabel(world, "Hint", panel, kCentre, {0, 240}, {900, 60}, 36, "Stop the slider in the green band to smash it");

    // The green band repeats this centre and width: 820 * 0.2 = 164 units about the middle covers
    // 328 to 492, which is 0.4 to 0.6 of the slider. Move or resize the two together, or the band
    // will no longer mark the hard hits.
    GameObject* sliderObject = UiElement(world, "PostLevelSlider", panel, kCentre, kCentre, {0, 120}, {820, 70});
    sliderObject->AddComponent<Image>()->color = Color(0.12f, 0.14f, 0.22f, 0.95f);
    auto* slider = sliderObject->AddComponent<Slider>();
    // Anchored and pivoted at the left edge with zero width, so it grows to the right from the
    // slider's start. The handle below is pivoted at its centre instead, so it sits squarely on
    // the value.
    GameObject* fill = UiElement(world, "Fill", sliderObject, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 70});
    fill->AddComponent<Image>()->color = Color(1, 0.8f, 0.25f, 0.9f);
    fill->GetComponent<Image>()->raycastTarget = false;
    slider->fillRect = fill->GetComponent<RectTransform>();
    GameObject* handle = UiElement(world, "Handle", sliderObject, {0, 0.5f}, kCentre, {0, 0}, {36, 120});
    auto* knob = handle->AddComponent<Image>();
    knob->color = Color::White();
    knob->raycastTarget = false;
    slider->handleRect = handle->GetComponent<RectTransform>();

    // The hard hits: power 0.8 and more lies between 0.4 and 0.6 of the slider.
    Image* band = UiPanel(world, "PostLevelSliderColorZone", panel, kCentre, {0, 120}, {820 * 0.2f, 90},
                          Color(0.25f, 1, 0.35f, 0.45f));
    band->raycastTarget = false;

    GameObject* buttonObject = world.CreateObject("PostLevelButton", panel);
    buttonObject->AddComponent<RectTransform>()->Stretch();
    // Fully transparent, it gives the stretched button a surface for taps without hiding the
    // slider.
    buttonObject->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    auto* button = buttonObject->AddComponent<Button>();

    // A dialog like the others: above any offer (the encounter holds time until it is
    // answered), below the death overlay and the advertisement screen. Not closable.
    MakeModal(panel, kPowerPanelPriority);

    adjust->targetSlider = slider;
    adjust->overlayButton = button;
    root->SetActive(false);  // the finale's set-up shows it
    // The caller needs both objects: the component sits on the canvas root, while the dialog panel
    // is its child.
    panelOut = panel;
    return adjust;
}

}  // namespace

// Returns null if there is no building. Otherwise the result is the inactive finale object; the
// zone goes under the building and the panel's canvas is a root of its own.
GameObject* AddFinale(World& world, GameObject* building) {
    if (!building) {
        Log::Error("FinaleBuilder: здание для финала не задано");
        return nullptr;
    }
    World::ConstructionScope scope(world);
    // A controller already on the building is left as it is, name included.
    if (!building->GetComponent<SkyscraperController>())
        building->AddComponent<SkyscraperController>()->skyscraperName = building->name;
    const Bounds b = DrawnBounds(*building);
    const float roof = b.max().y;
    // Over the middle of the street east of the building's block.
    const float pitch = CityLayout::kPitch;
    // Snaps the building's centre to the nearest block centre, a multiple of the pitch, so a
    // building set off-centre still gets a column in mid-street. With a pitch of 40, say, a centre
    // at x = 83 snaps to 80 and the column stands at 100.
    const float blockX = std::round(b.center.x / pitch) * pitch;
    const Vec3 column(blockX + pitch * 0.5f, 0, b.center.z);

    GameObject* finale = world.CreateObject("Finale");
    finale->SetActive(false);
    GameObject* start = world.CreateObject("StartPoint", finale);
    // Facing the building, so the camera behind the player sees the facade go by.
    start->transform().SetPositionAndRotation(Vec3(column.x, roof + kStartAboveRoof, column.z), math::Euler(0, -90, 0));

    // Stays null when the building has no "Body" child or that child has no renderer; the backdrop
    // then gets no colour copied from it.
    MeshRenderer* body = nullptr;
    if (GameObject* bodyObject = building->FindChild("Body")) body = bodyObject->GetComponent<MeshRenderer>();
    // The backdrop: a panel of the building's own facade just in front of its face.
    const Vec3 face(b.max().x + 0.3f, b.center.y, b.center.z);
    auto* backdrop = Box(world, "Backdrop", finale, face, Vec3(0.1f, b.size().y, b.size().z), nullptr);
    // The per-instance colour is optional and is copied only when the body has one.
    if (body && body->instanceColor) backdrop->instanceColor = body->instanceColor;

    GameObject* columnObject = world.CreateObject("Column", finale);
    columnObject->transform().SetPosition(column);
    // The first obstacle is 14 units below the start point: 8 under the roof, plus the 6 the
    // player starts above it.
    const float top = roof - 8;
    // The last obstacle lands exactly on kLowestObstacle. A roof at 133 gives top 125 and step 20,
    // so heights of 125, 105, 85, 65 and 45. The roof must be above 53 for the numbering to run
    // from the top down.
    const float step = (top - kLowestObstacle) / static_cast<float>(kObstacleCount - 1);
    for (int i = 0; i < kObstacleCount; ++i)
        AddObstacle(world, columnObject, i, Vec3(column.x, top - step * static_cast<float>(i), column.z));

    GameObject* panel = nullptr;
    PostLevelPowerAdjust* adjust = BuildPowerPanel(world, panel);

    // Set-up first: the player stands at the start point before the fall's budget is taken.
    auto* init = finale->AddComponent<PostLevelInit>();
    init->backgroundPlane = backdrop;
    init->startPoint = &start->transform();
    init->skyscraperCube = body;
    init->powerAdjustUI = adjust;
    GameObject* hud = HudCanvas(world);
    init->gameCanvas = hud;
    // HUD counters listed as active during the finale; a name the HUD doesn't have is skipped.
    for (const char* kept : {"WinsCounter", "HeightCounter", "CurrentHeight"})
        if (GameObject* g = hud->FindChild(kept)) init->activeUIElements.push_back(g);
    auto* controller = finale->AddComponent<PostLevelController>();
    controller->powerAdjustUI = panel;
    controller->powerAdjust = adjust;
    // The shards carry the shatter: the obstacle itself goes almost at once.
    controller->destroyDelay = 0.15f;

    // Comes last because the zone needs the finished finale object to point to.
    AddZone(world, building, finale, 10);
    return finale;
}

void AddDefaultFinale(World& world) {
    GameObject* buildings = world.Find("City/Buildings", true);
    GameObject* tallest = nullptr;
    // Starts below ground level so that a building with its top at 0 still counts. The strict
    // comparison keeps the first of equals: tops of 80, 120 and 120 choose the second building.
    float best = -1;
    if (buildings)
        for (GameObject* g : buildings->children()) {
            const float top = DrawnBounds(*g).max().y;
            if (top > best) {
                best = top;
                tallest = g;
            }
        }
    // Covers both a missing "City/Buildings" and one without children; the scene is then left
    // without a finale.
    if (!tallest) {
        Log::Warning("FinaleBuilder: City/Buildings не найдены, финал не создан");
        return;
    }
    AddFinale(world, tallest);
}

}  // namespace sky::content
