/*
 * Builds the whole default city into a world, from ground and blocks to player, camera, HUD and
 * gameplay. BuildDefaultCity generates one layout and takes the shared materials, then passes both
 * to the builders for static scenery. Later steps depend on objects made by earlier ones, which
 * they receive as arguments or find by tag or type, so the order of calls matters. The player
 * start position ties together the pad, the lamps, the camera and several gameplay builders.
 */
#include "content/DefaultCity.h"

#include <algorithm>
#include <cmath>

#include "content/AdScreenBuilder.h"
#include "content/BonusBuilder.h"
#include "content/BossArenaBuilder.h"
#include "content/BotBuilder.h"
#include "content/CityLayout.h"
#include "content/CityMaterials.h"
#include "content/CameraRigBuilder.h"
#include "content/Colliders.h"
#include "content/FinaleBuilder.h"
#include "content/GameSetup.h"
#include "content/GaugesBuilder.h"
#include "content/GroundAreas.h"
#include "content/GuidanceBuilder.h"
#include "content/HudBuilder.h"
#include "content/PetShopBuilder.h"
#include "content/PlayerBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/ShopBuilder.h"
#include "content/StreetMarkings.h"
#include "content/Templates.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "player/CameraController.h"
#include "save/GameSaveManager.h"

namespace sky::content {
namespace {

// Used as a bit index in the navigation mask as well as an object layer, so it must stay below 32.
constexpr int kOuterGroundLayer = 9;
// The grass reaches this far from the centre on every side, in metres.
constexpr float kGroundReach = 1600.0f;
// Shared by the fog and the camera's background, so that distant ground fades into the same
// colour.
const Color kHorizon(0.74f, 0.84f, 0.95f);
const Vec3 kPlayerStart(0, CityLayout::kPavementHeight, -4);

// `min` and `max` are opposite corners in XZ, relative to the parent. The surface lies at the
// parent's height and comes with a thin solid floor.
MeshRenderer* AddPlane(World& world, const char* name, GameObject* parent, Vec2 min, Vec2 max,
                       const std::shared_ptr<Material>& material) {
    auto* r = MeshRenderer::CreatePrimitive(world, PrimitiveType::Plane, name, parent);
    // The streets run from (-275, -125) to (275, 425), which gives centre (0, 150) and a scale of
    // 55 on both axes.
    Vec2 c = (min + max) * 0.5f, s = (max - min) / 10.0f;  // the plane primitive is 10 m
    r->transform().SetLocalPosition(Vec3(c.x, 0, c.y));
    r->transform().SetLocalScale(Vec3(s.x, 1, s.y));
    r->SetSharedMaterial(material);
    r->castShadows = false;
    // Given in local space, where the plane is 10 m wide, so the box grows with the plane's scale.
    // The offset of -0.1 puts its top level with the visible surface.
    AddStaticCollider(&r->gameObject(), Vec3(10, 0.2f, 10), Vec3(0, -0.1f, 0));
    return r;
}

void BuildGround(World& world, const CityLayout& layout, const CityMaterials& m, GameObject* city) {
    GameObject* ground = world.CreateObject("Ground", city);
    Vec2 lo = layout.minCorner(), hi = layout.maxCorner();
    AddPlane(world, "Streets", ground, lo, hi, m.asphalt);
    // Grass all around, in four pieces that never overlap the streets (no depth fighting).
    const float far = kGroundReach;
    // North and south take the full width, corners included; west and east only fill the strip
    // between the streets' lower and upper z.
    MeshRenderer* grass[] = {
        AddPlane(world, "GrassNorth", ground, {-far, hi.y}, {far, far}, m.grass),
        AddPlane(world, "GrassSouth", ground, {-far, -far}, {far, lo.y}, m.grass),
        AddPlane(world, "GrassWest", ground, {-far, lo.y}, {lo.x, hi.y}, m.grass),
        AddPlane(world, "GrassEast", ground, {hi.x, lo.y}, {far, hi.y}, m.grass),
    };
    // The fields around the city carry the player but not the bots: kept out of the
    // navigation bake, which would otherwise spend seconds on kilometres of grass.
    Layers::SetName(kOuterGroundLayer, "OuterGround");
    for (MeshRenderer* g : grass) g->gameObject().layer = kOuterGroundLayer;
    // Clears this one layer and leaves the rest of the mask as it was. It has to happen before the
    // navigation mesh is baked to have an effect there.
    if (auto* nav = world.GetSystem<NavigationSystem>()) nav->walkableLayerMask &= ~(1u << kOuterGroundLayer);
    GameObject* marks = world.CreateObject("StreetMarkings", ground);
    auto* r = marks->AddComponent<MeshRenderer>();
    r->mesh = BuildStreetMarkings(layout);
    r->SetSharedMaterial(m.markings);
    r->castShadows = false;
}

void BuildBlocks(World& world, const CityLayout& layout, const CityMaterials& m, GameObject* city) {
    GameObject* blocks = world.CreateObject("Blocks", city);
    const float h = CityLayout::kPavementHeight, s = CityLayout::kBlockSize;
    for (const auto& b : layout.blocks) {
        std::string name = "Block_" + std::to_string(b.column) + "_" + std::to_string(b.row);
        // Centred at half its height, so the slab stands on the street plane and its top is at
        // kPavementHeight, the level at which the lots have their base.
        auto* slab = AddBox(world, name, blocks, Vec3(b.center.x, h * 0.5f, b.center.y), Vec3(s, h, s),
                            b.isStartArea ? m.plaza : m.pavement);
        AddStaticCollider(&slab->gameObject(), Vec3(1));
    }
    GameObject* buildings = world.CreateObject("Buildings", city);
    for (const auto& lot : layout.buildings) BuildSkyscraper(world, lot, m, buildings);
}

void BuildStartArea(World& world, const CityMaterials& m, GameObject* city) {
    GameObject* start = world.CreateObject("StartArea", city);
    auto* pad = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, "StartPad", start);
    pad->transform().SetLocalPosition(kPlayerStart + Vec3(0, 0.03f, 0));
    pad->transform().SetLocalScale(Vec3(4, 0.03f, 4));
    pad->SetSharedMaterial(m.startPad);
    const float treeX[] = {-14, 14};
    const float treeZ[] = {-14, 0, 14};
    for (float x : treeX)
        for (float z : treeZ) {
            // Six trees at x -14 and 14, 4 m inside the edges of the 36 m start block. The
            // quaternion has w first, so this one means no rotation.
            GameObject* t = world.Instantiate(BuildTree, Vec3(x, CityLayout::kPavementHeight, z), Quat(1, 0, 0, 0), start);
            t->name = "Tree";
        }
    // Two lamps leaning over the pad.
    for (float x : {-6.0f, 6.0f}) {
        // For the lamp at x -6 side is 1: the arm reaches from about -6.05 to -4.95 and the head
        // hangs at -5. The other lamp mirrors this.
        const float side = x < 0 ? 1.0f : -1.0f;  // towards the pad
        auto* post = AddBox(world, "LampPost", start, Vec3(x, 2.25f, kPlayerStart.z), Vec3(0.18f, 4.5f, 0.18f), m.roof);
        AddStaticCollider(&post->gameObject(), Vec3(1));
        AddBox(world, "LampArm", start, Vec3(x + side * 0.5f, 4.45f, kPlayerStart.z), Vec3(1.1f, 0.12f, 0.12f), m.roof);
        auto* head = AddBox(world, "LampHead", start, Vec3(x + side * 1.0f, 4.3f, kPlayerStart.z),
                            Vec3(0.5f, 0.18f, 0.3f), m.lampGlass);
        head->castShadows = false;
        GameObject* lamp = world.CreateObject("Lamp", start);
        // Just below the head, whose underside is at 4.21, so the light starts outside the lamp's
        // own box.
        lamp->transform().SetLocalPosition(Vec3(x + side * 1.0f, 4.2f, kPlayerStart.z));
        lamp->transform().SetLocalRotation(math::Euler(75, side * 90.0f, 0));
        auto* light = lamp->AddComponent<Light>();
        light->type = LightType::Spot;
        light->color = Color(1.0f, 0.85f, 0.6f);
        light->intensity = 0.5f;
        light->range = 11;
        light->spotAngle = 70;
    }
}

void BuildSkyAndSun(World& world, const CityMaterials& m) {
    GameObject* sun = world.CreateObject("Directional Light");
    sun->transform().SetRotation(math::Euler(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 0.85f;
    light->castShadows = true;
    // A world without render settings still gets its sun, but no sky, ambient light or fog.
    if (auto* rs = RenderSettings::Of(world)) {
        rs->skybox = Material::Instance(*m.sky);  // the scene's own copy: ambience edits it
        rs->skybox->name = "Sky";
        rs->sun = light;
        rs->ambientLight = Color(0.46f, 0.5f, 0.58f);
        rs->ambientGroundColor = Color(0.3f, 0.29f, 0.27f);
        rs->fog = true;
        rs->fogColor = kHorizon;
        rs->fogMode = FogMode::Linear;
        rs->fogStartDistance = 90;
        // Fog is complete at 800 m, about half the distance to the edge of the grass, so that edge
        // doesn't show from the city.
        rs->fogEndDistance = 800;
    }
}

void BuildCamera(World& world) {
    GameObject* cam = world.CreateObject("Main Camera");
    // BuildDefaultCity finds the camera again by this tag when it attaches the controller.
    cam->tag = "MainCamera";
    // Behind the player, looking up the avenue so the skyline fills the upper half.
    cam->transform().SetPosition(kPlayerStart + Vec3(0, 3.6f, -13));
    // From (0, 3.85, -17) towards (0, 8.75, 40): a rise of 4.9 m over 57 m, or about 5 degrees
    // upwards.
    cam->transform().LookAt(kPlayerStart + Vec3(0, 8.5f, 44));
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 60;
    // A portrait phone still sees the streets on both sides of the player (a landscape
    // screen is wider than this already).
    c->minHorizontalFieldOfView = 60;
    c->nearClipPlane = 0.3f;
    c->farClipPlane = 2000;
    c->backgroundColor = kHorizon;
    c->clearFlags = CameraClearFlags::Skybox;
}

// The first view, and every camera reset after it, looks up the avenue from where the
// scene placed the camera behind the player.
void AimCameraResetFromScene(GameObject* cameraObject) {
    // Needs the controller and its target in place; without either, or with the camera right on
    // the pivot, the reset angles are left as they are.
    auto* cam = cameraObject ? cameraObject->GetComponent<CameraController>() : nullptr;
    Transform* pivot = cam ? cam->target.Get() : nullptr;
    if (!pivot) return;
    const Vec3 d = cameraObject->transform().position() - pivot->position();
    const float length = glm::length(d);
    if (length < 0.01f) return;
    // The angles describe the direction from the pivot to the camera, not the view direction. An
    // offset of (0, 3.6, -13) gives a yaw of 180 and a pitch of about 15.5 degrees.
    cam->resetYaw = std::atan2(d.x, d.z) * math::kRad2Deg;
    // Rounding can push the ratio slightly past 1, for which asin would return NaN; the clamp
    // prevents that.
    cam->resetPitch = std::asin(std::clamp(d.y / length, -1.0f, 1.0f)) * math::kRad2Deg;
}

// Where a stored position may put the player: over the ground, up to well above the
// tallest roof.
void SetPlayArea(World& world, const CityLayout& layout) {
    // Finds the save manager by type, so this must run after the game managers are built; without
    // one it does nothing.
    auto* save = world.FindObjectOfType<GameSaveManager>();
    if (!save) return;
    float top = 0;
    // Tops count from world zero, so the pavement height is included: a 230 m tower gives 230.25
    // and a ceiling of 730.25.
    for (const auto& lot : layout.buildings) top = std::max(top, lot.base.y + lot.size.y);
    save->playArea = Bounds::FromMinMax(Vec3(-kGroundReach, -10, -kGroundReach), Vec3(kGroundReach, top + 500, kGroundReach));
}

}  // namespace

// Expects a world without a city, as every call creates a full set of objects again. The layout
// uses the default seed, so the streets and buildings are the same each time.
void BuildDefaultCity(World& world) {
    const CityLayout layout = GenerateCityLayout();
    const CityMaterials& m = CityMaterials::Shared();
    GameObject* city = world.CreateObject("City");
    BuildGround(world, layout, m, city);
    BuildBlocks(world, layout, m, city);
    BuildStartArea(world, m, city);
    BuildGroundAreas(world, layout);
    BuildSkyAndSun(world, m);
    BuildCamera(world);
    GameObject* player = BuildPlayer(world, kPlayerStart);
    // Camera and player must both exist by now. The reset angles on the next line are measured
    // against the target set up here, so the two calls can't be swapped.
    AttachCameraController(world, world.FindWithTag("MainCamera"), player);
    AimCameraResetFromScene(world.FindWithTag("MainCamera"));
    GameObject* hud = BuildHud(world);
    BuildMobileControls(world, hud);
    BuildGameManagers(world, player);
    SetPlayArea(world, layout);
    AddDefaultProgression(world);
    AddDefaultFinale(world);
    AddDefaultCheckpoints(world, kPlayerStart);
    AddDefaultGauges(world);
    BuildShopAndLocations(world, player, kPlayerStart);
    BuildAdScreen(world);
    AddDefaultBots(world);
    AddDefaultPets(world, player);
    AddDefaultGuidance(world, kPlayerStart);
    AddDefaultBossArena(world);
    // Last: the jump bonus column takes a tower face that nothing else stands against.
    AddDefaultBonuses(world, kPlayerStart);
}

}  // namespace sky::content
