/*
 * Turns the roof of one tower into a boss fight and its front face into a guarded climb.
 * AddDefaultBossArena picks the tower and hands it to AddBossArena, which measures the building's
 * Body and takes the whole layout from that box. The flight zone is made first because the boss
 * needs it as its volume. The boss comes next, since the lights follow it and watch its health and
 * the grenade spawner targets it and its contact trigger. Balconies with turrets are then hung on
 * the -Z face, and the returned BossArena carries the objects and measurements to the caller.
 */
#include "content/BossArenaBuilder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ambience/DeleteObject.h"
#include "ambience/LightFollow.h"
#include "ambience/LightsFlashing.h"
#include "bots/BotHealth.h"
#include "bots/FlyingBotAnimator.h"
#include "bots/FlyingBotBehavior.h"
#include "bots/FlyingBotController.h"
#include "content/Colliders.h"
#include "content/HazardTemplates.h"
#include "content/Templates.h"
#include "hazards/BombMachineController.h"
#include "hazards/GunMachineController.h"
#include "hazards/SpawnGrenadeManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"

namespace sky::content {
namespace {

// BuildBoss derives the flight limits from this height too, so zone and limits move together.
constexpr float kZoneHeight = 24;        // units of flight volume above the roof
// Half of kZoneHeight, so the boss starts in the middle of its zone. BuildBoss subtracts the same
// value to get back to the roof's height.
constexpr float kBossStartAbove = 12;    // units above the roof
// The contact volume reaches above the hull: a grenade's throw lifts it over its aim.
constexpr float kContactRadius = 2.6f;   // units
// With the radius of 2.6 the contact sphere reaches from 1.8 below the boss's centre to 3.4 above
// it.
constexpr float kContactLift = 0.8f;     // units above the boss's centre
// The contact sphere ends 1.8 below the centre, so bombs appear 1.2 units under it. Recheck this
// when the radius or the lift changes.
constexpr float kBombBayDrop = 3.0f;     // units below the boss: clear of its contact volume
constexpr float kMastHeight = 9;         // units
constexpr float kBalconyDepth = 5, kBalconyWidth = 10;
// One balcony is built per entry. On a tower 50 units high these give floors at 20 and 35 above
// its foot.
const float kBalconyHeights[] = {0.4f, 0.7f};  // shares of the tower's height

// Makes a new material on each call; parts share one only when they are handed the same pointer.
// An alpha below 1 also switches the material to transparent.
std::shared_ptr<Material> Paint(const char* name, const Color& c, ShaderKind kind = ShaderKind::Lit) {
    auto m = Material::Create(kind, name);
    m->SetColor(c);
    if (c.a < 1) m->SetTransparent(true);
    return m;
}

// The position is local to the parent, unlike Node's. The size goes into the scale, so anything
// parented to a part would be stretched with it; that is why lights and fire points hang on plain
// objects.
MeshRenderer* Part(World& world, GameObject* parent, PrimitiveType type, const std::string& name, const Vec3& at,
                   const Vec3& size, const std::shared_ptr<Material>& m) {
    auto* r = MeshRenderer::CreatePrimitive(world, type, name, parent);
    r->transform().SetLocalPosition(at);
    r->transform().SetLocalScale(size);
    r->SetSharedMaterial(m);
    return r;
}

// Takes a world position even when there is a parent, because it is set after parenting. Passing a
// local offset here would misplace the object.
GameObject* Node(World& world, const std::string& name, GameObject* parent, const Vec3& at) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetPosition(at);
    return g;
}

// Falls back to an empty box at the building's position when there is no Body or it has no
// renderer. AddDefaultBossArena's size test then rejects such a building as an arena.
Bounds BodyBounds(GameObject* building) {
    GameObject* body = building->FindChild("Body");
    auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->bounds() : Bounds(building->transform().position(), Vec3(0));
}

// The boss: a hovering drone with four propellers, its bomb bay below.
GameObject* BuildBoss(World& world, GameObject* parent, const Vec3& at, BoxCollider* zone) {
    // The centre must be exactly kBossStartAbove over the roof, since the flight limits below are
    // worked back from it.
    GameObject* boss = Node(world, "FlyingBoss", parent, at);
    auto* cc = boss->AddComponent<CharacterController>();
    cc->radius = 1.2f;
    cc->height = 2.4f;
    cc->stepOffset = 0.1f;
    const auto hull = Paint("BossHull", Color(0.55f, 0.1f, 0.15f, 1));
    const auto trim = Paint("BossTrim", Color(0.15f, 0.15f, 0.18f, 1));
    const auto eye = Paint("BossEye", Color(1, 0.85f, 0.2f, 1), ShaderKind::Unlit);
    Part(world, boss, PrimitiveType::Sphere, "Hull", Vec3(0), Vec3(2.4f, 1.6f, 2.4f), hull);
    Part(world, boss, PrimitiveType::Cube, "Visor", Vec3(0, 0.2f, 1.05f), Vec3(1.3f, 0.35f, 0.3f), eye);
    // The parameters are declared before FlyingBotAnimator is given this animator. They use that
    // class's own name constants, so the two cannot drift apart in spelling.
    auto* animator = boss->AddComponent<Animator>();
    for (const char* b : {FlyingBotAnimator::kIsGrounded, FlyingBotAnimator::kIsMoving, FlyingBotAnimator::kIsFlying,
                          FlyingBotAnimator::kIsTakingOff, FlyingBotAnimator::kIsLanding, FlyingBotAnimator::kIsClashed})
        animator->AddBool(b, false);
    animator->AddFloat(FlyingBotAnimator::kFlyingSpeed, 0);
    animator->AddFloat(FlyingBotAnimator::kMovementSpeed, 0);
    auto* propellers = boss->AddComponent<FlyingBotAnimator>();
    propellers->animator = animator;
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side in x and the next one the side in z: 0 is (-1.6, -1.6),
        // 1 is (1.6, -1.6), 2 is (-1.6, 1.6) and 3 is (1.6, 1.6). Hubs 0 and 3 lie on the diagonal
        // where x * z is positive, so their arms turn by 45 degrees and the others by -45. A hub
        // is about 2.26 from the middle, which the arm's length of 2.3 covers.
        const float x = (i % 2 ? 1.0f : -1.0f) * 1.6f, z = (i / 2 ? 1.0f : -1.0f) * 1.6f;
        Part(world, boss, PrimitiveType::Cube, "Arm", Vec3(x * 0.5f, 0.5f, z * 0.5f), Vec3(0.2f, 0.15f, 2.3f), trim)
            ->transform()
            .SetLocalRotation(math::Euler(0, x * z > 0 ? 45.0f : -45.0f, 0));
        GameObject* hub = world.CreateObject("Propeller", boss);
        hub->transform().SetLocalPosition(Vec3(x, 0.7f, z));
        hub->transform().SetLocalRotation(math::Euler(-90, 0, 0));  // spins about its forward: the vertical
        // Thin along the hub's forward axis, which now points up, so the blade lies flat and
        // sweeps a level disc.
        Part(world, hub, PrimitiveType::Cube, "Blade", Vec3(0), Vec3(1.8f, 0.2f, 0.05f), trim);
        propellers->propellers.push_back(&hub->transform());
    }

    // BuildGrenades finds this child by its name. It is a trigger separate from the
    // CharacterController, whose radius is just 1.2.
    GameObject* contact = world.CreateObject("ContactTrigger", boss);
    contact->layer = Layers::kIgnoreRaycast;
    contact->transform().SetLocalPosition(Vec3(0, kContactLift, 0));
    auto* sphere = contact->AddComponent<SphereCollider>();
    sphere->radius = kContactRadius;
    sphere->isTrigger = true;

    GameObject* bay = world.CreateObject("BombBay", boss);
    GameObject* firePoint = world.CreateObject("FirePoint", bay);
    firePoint->transform().SetLocalPosition(Vec3(0, -kBombBayDrop, 0));
    firePoint->transform().SetLocalRotation(math::Euler(90, 0, 0));  // straight down
    // The template function itself is assigned, not an object made from it. The bay is kept in a
    // local because the behavior below takes it as its weapon.
    auto* bombs = bay->AddComponent<BombMachineController>();
    bombs->bulletPrefab = BuildBomb;
    bombs->firePoint = &firePoint->transform();
    bombs->bulletSpeed = 2;
    bombs->fireRate = 0.8f;
    bombs->maxDistance = 40;

    GameObject* label = world.CreateObject("NameLabel", boss);
    label->transform().SetLocalPosition(Vec3(0, 2.1f, 0));
    auto* name = label->AddComponent<TextLabel3D>();
    name->fontSize = 0.6f;

    // The contact trigger must exist by now, as damage on touch is tied to that object.
    auto* health = boss->AddComponent<BotHealth>();
    health->maxHealth = 100;
    health->contactDamagePercent = 10;  // ten grenades, or ten touches a second apart
    health->damageOnPlayerContact = true;
    health->contactDamageTrigger = contact;
    health->deathEffectPrefab = BuildBlast;
    health->damageEffectPrefab = BuildBlast;
    auto* controller = boss->AddComponent<FlyingBotController>();
    controller->randomName = "Sky Boss";
    controller->botNameText = name;
    auto* behavior = boss->AddComponent<FlyingBotBehavior>();
    behavior->flyingVolumeCollider = zone;
    behavior->weaponController = bombs;
    // For a roof at 60 the boss starts at 72, roof comes out as 60, and the limits are 64 and 82
    // inside a zone from 60 to 84. The margins are 4 units at the bottom and 2 at the top.
    const float roof = at.y - kBossStartAbove;
    behavior->minFlyHeight = roof + 4;
    behavior->maxFlyHeight = roof + kZoneHeight - 2;
    return boss;
}

// A red lamp on a short post: blinks while the boss lives.
void WarningLamp(World& world, GameObject* parent, const Vec3& at, const std::shared_ptr<Material>& post,
                 const std::shared_ptr<Material>& glass) {
    // The given point is the foot of the post: the post's centre is at half its height of 1.2, and
    // the bulb sits level with the top of the glass.
    GameObject* lamp = Node(world, "WarningLamp", parent, at);
    Part(world, lamp, PrimitiveType::Cube, "Post", Vec3(0, 0.6f, 0), Vec3(0.15f, 1.2f, 0.15f), post);
    Part(world, lamp, PrimitiveType::Sphere, "Glass", Vec3(0, 1.3f, 0), Vec3(0.4f), glass)->castShadows = false;
    GameObject* bulb = world.CreateObject("Bulb", lamp);
    bulb->transform().SetLocalPosition(Vec3(0, 1.5f, 0));
    auto* light = bulb->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = Color(1, 0.15f, 0.1f);
    light->intensity = 1.5f;
    light->range = 8;
    // Sits on the bulb beside the light, not on the lamp, so post and glass are not part of the
    // blinking object. One cycle is 0.6 on and 0.4 off.
    auto* blink = bulb->AddComponent<LightsFlashing>();
    blink->onTime = 0.6f;
    blink->offTime = 0.4f;
}

// Expects a finished boss: it takes the transform for the spotlight and the BotHealth for the
// switch to victory light.
void BuildLights(World& world, GameObject* arena, GameObject* boss, const Vec3& centre, const Vec3& size) {
    const auto steel = Paint("ArenaSteel", Color(0.3f, 0.32f, 0.36f, 1));
    const auto red = Paint("WarningGlass", Color(1, 0.2f, 0.15f, 1), ShaderKind::Unlit);
    // The mast stands in the corner nearest the start, so the cone crosses the arena.
    const Vec3 mastAt = centre + Vec3(-size.x * 0.42f, 0, -size.z * 0.42f);
    GameObject* mast = Node(world, "SpotlightMast", arena, mastAt);
    Part(world, mast, PrimitiveType::Cube, "Pole", Vec3(0, kMastHeight * 0.5f, 0), Vec3(0.35f, kMastHeight, 0.35f), steel);
    // Child 0 is the pole because no other part has been added yet. Creating the head or another
    // part first would put the collider on the wrong object.
    AddStaticCollider(&mast->transform().GetChild(0)->gameObject(), Vec3(1));
    GameObject* head = world.CreateObject("Spotlight", mast);
    head->transform().SetLocalPosition(Vec3(0, kMastHeight + 0.3f, 0));
    Part(world, head, PrimitiveType::Cylinder, "Lamp", Vec3(0, 0, -0.3f), Vec3(0.8f, 0.35f, 0.8f), steel)
        ->transform()
        .SetLocalRotation(math::Euler(90, 0, 0));
    auto* spot = head->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->color = Color(1, 0.95f, 0.8f);
    spot->intensity = 3;
    spot->range = 45;
    spot->spotAngle = 18;
    auto* follow = head->AddComponent<LightFollow>();
    follow->targetTransform = &boss->transform();
    follow->spotLight = spot;
    follow->beamColor = Color(1, 1, 1, 0.18f);

    GameObject* lamps = Node(world, "WarningLights", arena, centre);
    // Corners are numbered like the propellers, so 0 is (-x, -z), where the mast stands, and three
    // lamps remain. On a roof 30 wide they are 13.8 from the centre, 1.2 in from the edge.
    for (int i = 0; i < 4; ++i) {
        const Vec3 corner(centre.x + (i % 2 ? 0.46f : -0.46f) * size.x, centre.y,
                          centre.z + (i / 2 ? 0.46f : -0.46f) * size.z);
        if (i == 0) continue;  // the mast's corner
        WarningLamp(world, lamps, corner, steel, red);
    }
    // Daylight on the roof once the boss is down.
    GameObject* victory = Node(world, "VictoryLight", arena, centre + Vec3(0, 8, 0));
    auto* glow = victory->AddComponent<Light>();
    glow->type = LightType::Point;
    glow->color = Color(1, 0.85f, 0.45f);
    glow->intensity = 2;
    glow->range = 30;
    // Hidden until the boss is beaten. It hangs under the arena and not under the lamps, so it
    // does not share their fate.
    victory->SetActive(false);
    // One component on the lamps' common parent deals with all of them at once. The light handed
    // over is a point light, despite the field's name.
    auto* remove = lamps->AddComponent<DeleteObject>();
    remove->targetBotHealth = boss->GetComponent<BotHealth>();
    remove->enableLight = true;
    remove->directionalLight = glow;
}

// Run after BuildBoss, because the boss and its "ContactTrigger" child are both looked up here.
// For a roof 30 units wide the area gets a scale of 1.8, which is 18 units.
void BuildGrenades(World& world, GameObject* arena, GameObject* boss, const Vec3& centre, const Vec3& size) {
    GameObject* spawner = Node(world, "GrenadeSpawner", arena, centre);
    GameObject* area = Node(world, "GrenadeArea", spawner, centre);
    // Without a collider the plane is 10 units per unit of scale: 60 % of the roof.
    area->transform().SetLocalScale(Vec3(size.x * 0.06f, 1, size.z * 0.06f));
    auto* grenades = spawner->AddComponent<SpawnGrenadeManager>();
    grenades->spawnPlanes.push_back(&area->transform());
    grenades->grenadePrefab = BuildGrenade;
    grenades->targetBot = boss;
    grenades->botContactTrigger = boss->FindChild("ContactTrigger");
}

// A balcony on the tower's face with a turret at one end sweeping across it.
GunMachineController* BuildBalcony(World& world, GameObject* arena, int number, const Vec3& wallFoot, float side) {
    // wallFoot is the point on the wall at floor level, in world space, and side is the sign of z
    // that leads away from the wall. With -1 the floor runs from the wall to 5 units towards -Z.
    const auto slab = Paint("BalconySlab", Color(0.45f, 0.46f, 0.5f, 1));
    const auto turretPaint = Paint("TurretBody", Color(0.2f, 0.22f, 0.25f, 1));
    const auto muzzle = Paint("TurretMuzzle", Color(1, 0.4f, 0.1f, 1), ShaderKind::Unlit);
    GameObject* balcony = Node(world, "Balcony (" + std::to_string(number) + ")", arena, wallFoot);
    // The slab is 0.5 thick and centred 0.25 below the node, so its upper side is level with
    // wallFoot's y.
    auto* floor = Part(world, balcony, PrimitiveType::Cube, "Floor", Vec3(0, -0.25f, side * kBalconyDepth * 0.5f),
                       Vec3(kBalconyWidth, 0.5f, kBalconyDepth), slab);
    AddStaticCollider(&floor->gameObject(), Vec3(1));
    GameObject* turret = world.CreateObject("GunMachine", balcony);
    // At x = -4.4, which is 0.6 in from the left end, and halfway along the depth. The fire point
    // lies at -3.8 and looks along +x, so the remaining 8.8 units of floor are in its path.
    turret->transform().SetLocalPosition(Vec3(-kBalconyWidth * 0.5f + 0.6f, 0, side * kBalconyDepth * 0.5f));
    Part(world, turret, PrimitiveType::Cylinder, "Base", Vec3(0, 0.4f, 0), Vec3(0.8f, 0.4f, 0.8f), turretPaint);
    GameObject* firePoint = world.CreateObject("FirePoint", turret);
    firePoint->transform().SetLocalPosition(Vec3(0.6f, 1.0f, 0));
    firePoint->transform().SetLocalRotation(math::Euler(0, 90, 0));  // across the balcony
    Part(world, firePoint, PrimitiveType::Cube, "Barrel", Vec3(0, 0, -0.3f), Vec3(0.25f, 0.25f, 0.9f), turretPaint);
    Part(world, firePoint, PrimitiveType::Cube, "Muzzle", Vec3(0, 0, 0.17f), Vec3(0.18f, 0.18f, 0.05f), muzzle);
    auto* gun = turret->AddComponent<GunMachineController>();
    gun->bulletPrefab = BuildGunBullet;
    gun->firePoint = &firePoint->transform();
    gun->bulletSpeed = 12;
    gun->fireMode = FireMode::Burst;
    gun->fireRate = 3;
    gun->burstCount = 3;
    gun->burstDelay = 1.5f;
    // Longer than the 8.8 units of floor in front of the muzzle, so shots cross the whole balcony.
    gun->maxDistance = 14;
    gun->bulletGravity = 1;
    gun->enableRotation = true;
    // At 12 degrees a shot drifts about 1.9 units sideways over those 8.8, less than the 2.5 from
    // the middle line to either edge, so the sweep stays over the floor.
    gun->maxLeftAngle = 12;
    gun->maxRightAngle = 12;
    gun->maxUpAngle = 0;
    gun->maxDownAngle = 3;
    gun->rotationSpeed = 8;
    return gun;
}

}  // namespace

// Without a building it logs an error and returns a default BossArena, so callers should check the
// result before using its pointers. A building without a measurable Body is not refused and gives
// an arena of zero size.
BossArena AddBossArena(World& world, GameObject* building) {
    BossArena arena;
    if (!building) {
        Log::Error("BossArenaBuilder: здание для арены босса не задано");
        return arena;
    }
    World::ConstructionScope scope(world);
    const Bounds body = BodyBounds(building);
    arena.building = building;
    arena.roofSize = body.size();
    // Centre in x and z but the top in y: the middle of the roof's surface. Zone, boss, lights and
    // grenades are all placed from this point.
    arena.roofCentre = Vec3(body.center.x, body.max().y, body.center.z);
    arena.root = world.CreateObject("BossArena");
    const Vec3 c = arena.roofCentre, s = arena.roofSize;

    // Raised by half its height so that the box's bottom lies on the roof. It is a trigger on the
    // ignore-raycast layer, so it does not block anything inside it.
    GameObject* zoneObject = Node(world, "FlightZone", arena.root, c + Vec3(0, kZoneHeight * 0.5f, 0));
    zoneObject->tag = "FlyingZone";
    zoneObject->layer = Layers::kIgnoreRaycast;
    auto* zone = zoneObject->AddComponent<BoxCollider>();
    zone->size = Vec3(s.x, kZoneHeight, s.z);
    zone->isTrigger = true;

    arena.boss = BuildBoss(world, arena.root, c + Vec3(0, kBossStartAbove, 0), zone);
    BuildLights(world, arena.root, arena.boss, c, s);
    BuildGrenades(world, arena.root, arena.boss, c, s);

    // The climb faces the start (-Z); the balconies stand out of that face.
    const float face = body.min().z;
    for (size_t i = 0; i < std::size(kBalconyHeights); ++i) {
        const float y = body.min().y + s.y * kBalconyHeights[i];
        // Balconies alternate left and right of the middle. On a face 20 wide they are centred at
        // -4 and 4 and span -9 to 1 and -1 to 9, so both still fit on it.
        const float x = c.x + (i % 2 ? 0.2f : -0.2f) * s.x;
        arena.guns.push_back(BuildBalcony(world, arena.root, static_cast<int>(i) + 1, Vec3(x, y, face), -1));
        // A point on the floor for the caller, at half the depth and 1.5 to the right of the
        // middle, which keeps it 5.9 units from the turret.
        arena.balconies.push_back(Vec3(x + 1.5f, y, face - kBalconyDepth * 0.5f));
    }
    return arena;
}

// Chooses in two passes, since the tallest tower has to be known before it can be left out. If
// there is no building list or no fitting roof it logs a warning and returns an empty arena, and
// then the health bar and the ambience are not added either.
BossArena AddDefaultBossArena(World& world) {
    GameObject* buildings = world.Find("City/Buildings", true);
    if (!buildings) {
        Log::Warning("BossArenaBuilder: City/Buildings не найдены, арена босса не создана");
        return {};
    }
    // Not the finale's tower (the tallest), nor the ones near the start that carry the
    // win zones and the save cubes; a roof big enough to fight on.
    const std::vector<GameObject*> near = BuildingsNearest(world, Vec3(0, 0.25f, -4));
    GameObject* tallest = nullptr;
    float tallestTop = -1;
    for (GameObject* g : buildings->children()) {
        const float top = BodyBounds(g).max().y;
        // Strictly greater, so of several equally tall towers the first child counts as the
        // tallest and the others stay eligible.
        if (top > tallestTop) {
            tallestTop = top;
            tallest = g;
        }
    }
    GameObject* chosen = nullptr;
    float best = -1;
    for (GameObject* g : buildings->children()) {
        if (g == tallest) continue;
        // Only the first eight entries are excluded, which relies on the list being sorted by
        // distance. The min keeps the end of the search inside the list when a city has fewer
        // buildings.
        if (std::find(near.begin(), near.begin() + std::min<size_t>(8, near.size()), g) != near.begin() + std::min<size_t>(8, near.size()))
            continue;
        const Bounds b = BodyBounds(g);
        // Both sides must measure at least 20 units; a long but narrow roof is skipped.
        if (b.size().x < 20 || b.size().z < 20) continue;
        // Keeps the highest roof that passed the tests. With tops of 90, 70 and 60, all wide
        // enough and away from the start, 90 is left out as the tallest and 70 wins.
        if (b.max().y > best) {
            best = b.max().y;
            chosen = g;
        }
    }
    if (!chosen) {
        Log::Warning("BossArenaBuilder: подходящая крыша для арены не найдена");
        return {};
    }
    // The arena is built before the health bar is added, so the boss is already in the world by
    // then.
    BossArena arena = AddBossArena(world, chosen);
    AddBossHealthBar(world);
    AddCityAmbience(world);
    return arena;
}

}  // namespace sky::content
