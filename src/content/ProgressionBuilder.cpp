// World pieces of win zones, rebirth and portals; their HUD panels are in ProgressionPanels.cpp.
#include "content/ProgressionBuilder.h"
#include "content/Templates.h"
#include "content/BonusBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bonuses/BonusSparkle.h"
#include "core/SkyscraperController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "progression/OpenPortalBonusController.h"
#include "progression/PortalController.h"
#include "progression/RebirthBonusCollider.h"
#include "progression/RebirthController.h"
#include "progression/WinController.h"
#include "progression/WinController1.h"

namespace sky::content {
namespace {

const Quat kNoRotation(1, 0, 0, 0);

// Makes an empty child and places it relative to its parent, so a rotated parent such as the
// portal's root carries its pieces round with it.
GameObject* Piece(World& world, const char* name, GameObject* parent, const Vec3& localPosition) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetLocalPosition(localPosition);
    return g;
}

// Makes a drawn primitive sized by its transform's scale. It is only the look of a piece: no
// collider is added here, so a caller that wants the block to stop the player follows it with
// Solid.
MeshRenderer* Block(World& world, const char* name, GameObject* parent, PrimitiveType type, const Vec3& localPosition,
                    const Vec3& scale, std::shared_ptr<Material> material) {
    auto* r = MeshRenderer::CreatePrimitive(world, type, name, parent);
    r->transform().SetLocalPosition(localPosition);
    r->transform().SetLocalScale(scale);
    r->SetSharedMaterial(std::move(material));
    r->castShadows = false;
    return r;
}

// Adds a trigger box and moves the whole object to the "Ignore Raycast" layer, so it belongs on a
// zone's own object and not on a solid block. PlayerGroundMask leaves that layer out too, so a
// trigger is not taken for ground to stand on.
BoxCollider* Trigger(GameObject* g, const Vec3& size, const Vec3& center = Vec3(0)) {
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    g->layer = Layers::kIgnoreRaycast;
    return box;
}

// The size is in the object's own units. The portal passes Vec3(1) for blocks that are already
// scaled, so a pillar scaled to 1 x 7 x 1 gets a collider of the same shape; passing the metres
// again would scale them twice. The layer is left as it was.
BoxCollider* Solid(GameObject* g, const Vec3& size) {
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

void Sign3D(World& world, GameObject* parent, const Vec3& localPosition, const std::string& text, const Color& color,
            float size = 0.9f) {
    auto* label = Piece(world, "Label", parent, localPosition)->AddComponent<TextLabel3D>();
    label->text = text;
    label->color = color;
    label->fontSize = size;
}

// A short burst of sparks; its own duration and lifetime decide when it is removed.
Template Burst(Color color, int count) {
    // Colour and count are captured by value, because the template is kept and called after Burst
    // has returned.
    return [color, count](World& world, GameObject* parent) {
        GameObject* g = world.CreateObject("Burst", parent);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 0.4f;
        ps->looping = false;
        // With no steady rate and no looping, the sparks come from the one burst entry below.
        ps->rateOverTime = 0;
        ps->bursts = {ParticleBurst{0, count, 1, 0.01f}};
        ps->startLifetime = FloatRange(0.5f, 1.2f);
        ps->startSpeed = FloatRange(3, 7);
        ps->startSize = FloatRange(0.15f, 0.35f);
        ps->startColor = ColorRange(color, Color(1, 1, 1, 1));
        // They fade and shrink away rather than vanish at once.
        ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
        ps->sizeOverLifetimeEnd = 0.4f;
        ps->shape = ParticleShape::Sphere;
        ps->radius = 0.5f;
        // A copy plays by itself as soon as it is in the world; AddPortal switches this off on the
        // copy it keeps for later.
        ps->playOnAwake = true;
        return g;
    };
}

}  // namespace

// ---------------------------------------------------------------- win zones

WinController* AddRooftopWinZone(World& world, GameObject* building, int wins, const Vec3& teleportPoint,
                                 bool oneTimeWin) {
    // Checked before anything is created, so a null building leaves the world unchanged and the
    // caller gets nullptr.
    if (!building) {
        Log::Error("ProgressionBuilder: здание для зоны побед не задано");
        return nullptr;
    }
    World::ConstructionScope scope(world);
    // A building that already has the component keeps it and its name, so a further zone on the
    // same roof adds no second one.
    if (!building->GetComponent<SkyscraperController>())
        building->AddComponent<SkyscraperController>()->skyscraperName = building->name;
    // Measured before the pad below becomes a child of the building; afterwards the pad's own
    // renderer could raise the measured roof.
    Bounds b = DrawnBounds(*building);
    const Vec3 roof(b.center.x, b.max().y, b.center.z);
    // Half a metre is taken off each side so that the zone stays inside the roof's edge, but never
    // below 2 m: a 12 m side gives 11 m, a 2.5 m side gives 2 m. The height is a fixed 3 m.
    const Vec3 footprint(std::max(2.0f, b.size().x - 1), 3, std::max(2.0f, b.size().z - 1));

    GameObject* zone = world.CreateObject("WinZone", building);
    // Roof is a world position, so this uses SetPosition although the zone is a child. The box is
    // centred on its object, and lifting it by half its height (1.5 m) puts its bottom on the
    // roof.
    zone->transform().SetPosition(roof + Vec3(0, footprint.y * 0.5f, 0));
    Trigger(zone, footprint);
    // Goes back down by the same 1.5 m and then up by half the pad's thickness, so the pad lies on
    // the roof instead of floating in the middle of the trigger. It covers 60% of each side: 6.6 m
    // of an 11 m zone.
    Block(world, "Pad", zone, PrimitiveType::Cube, Vec3(0, -footprint.y * 0.5f + 0.05f, 0),
          Vec3(footprint.x * 0.6f, 0.1f, footprint.z * 0.6f), Glow(Color(1, 0.8f, 0.1f, 1), "WinPad"));
    Sign3D(world, zone, Vec3(0, 1.5f, 0), "+" + std::to_string(wins) + " WINS", Color(1, 0.85f, 0.2f));
    // The marker hangs under the building for grouping only; its position is set in world space,
    // so teleportPoint is not an offset from the building.
    GameObject* teleport = world.CreateObject("WinTeleport", building);
    teleport->transform().SetPosition(teleportPoint);

    auto* c = zone->AddComponent<WinController>();
    // Rooftop zones share one dialog: the first call builds it and later calls get the same
    // buttons and height text.
    KeepHeightOfferParts offer = EnsureKeepHeightOffer(world);
    c->oneTimeWin = oneTimeWin;
    c->winValue = wins;
    c->teleportLocation = teleport;
    c->confirmationOverlay = offer.root;
    c->yesButton = offer.yes;
    c->noButton = offer.no;
    c->confirmationText = offer.height;
    c->mainGameCanvas = HudCanvas(world);
    // The sign, winValue and this animation take their number from the same argument, so what the
    // player reads matches what the zone is set to give.
    c->winAnimationUIPrefab = WinAnimationTemplate(wins);
    c->winValueText = UndrawnLabel(world, "WinValue", zone);
    return c;
}

// Unlike a rooftop zone, this one stands free in the world and is given neither a teleport point
// nor the keep-height dialog.
WinController1* AddInstantWinZone(World& world, const Vec3& position, int wins, bool oneTimeWin) {
    World::ConstructionScope scope(world);
    GameObject* zone = world.CreateObject("InstantWinZone");
    zone->transform().SetPosition(position);
    // The 3 m box is centred on the orb and reaches 1.5 m each way, well beyond the 1.2 m sphere,
    // so a jump that passes close by still counts.
    Trigger(zone, Vec3(3));
    Block(world, "Orb", zone, PrimitiveType::Sphere, Vec3(0), Vec3(1.2f), Glow(Color(0.3f, 1, 0.5f, 0.8f), "WinOrb"));
    Sign3D(world, zone, Vec3(0, 1.6f, 0), "+" + std::to_string(wins), Color(0.4f, 1, 0.6f), 0.7f);
    auto* c = zone->AddComponent<WinController1>();
    c->oneTimeWin = oneTimeWin;
    c->winValue = wins;
    c->mainGameCanvas = HudCanvas(world);
    c->winAnimationUIPrefab = WinAnimationTemplate(wins);
    // A template is handed over, not an effect: no sparks exist until a copy is made from it.
    c->destroyParticleEffect = Burst(Color(0.4f, 1, 0.5f, 1), 40);
    c->winValueText = UndrawnLabel(world, "WinValue", zone);
    return c;
}

// ---------------------------------------------------------------- rebirth station

RebirthController* AddRebirthStation(World& world, const Vec3& position) {
    World::ConstructionScope scope(world);
    GameObject* station = world.CreateObject("RebirthStation");
    station->transform().SetPosition(position);
    // The outer zone is 9 m square. Its centre is raised by half its height, so the box starts at
    // the station's foot and not below it.
    Trigger(station, Vec3(9, 4, 9), Vec3(0, 2, 0));
    Block(world, "Base", station, PrimitiveType::Cylinder, Vec3(0, 0.1f, 0), Vec3(5, 0.1f, 5),
          Glow(Color(0.55f, 0.3f, 0.9f, 1), "RebirthBase"));
    Sign3D(world, station, Vec3(0, 3.2f, 0), "REBIRTH", Color(0.8f, 0.6f, 1));
    GameObject* glow = &Block(world, "Glow", station, PrimitiveType::Cylinder, Vec3(0, 1.2f, 0), Vec3(2.2f, 1.2f, 2.2f),
                              Glow(Color(0.7f, 0.5f, 1, 0.35f), "RebirthGlow"))
                           ->gameObject();
    glow->SetActive(false);  // shown by the station once it is set up
    // The second trigger needs an object of its own to be told apart from the station's. It
    // reaches 1.5 m from the middle against 4.5 m for the outer one, so a player walking in meets
    // the sign's zone first and the panel's zone after it.
    GameObject* inner = Piece(world, "PanelTrigger", station, Vec3(0));
    Trigger(inner, Vec3(3, 3, 3), Vec3(0, 1.5f, 0));
    // Created before the inner collider's component, which needs the pointer to report to.
    auto* c = station->AddComponent<RebirthController>();
    inner->AddComponent<RebirthBonusCollider>()->rebirthController = c;
    c->rebirthBonusObject = glow;
    WireRebirthPanel(world, *c);
    return c;
}

// ---------------------------------------------------------------- portal

PortalController* AddPortal(World& world, Vec3 position, int price, Vec3 destination, const std::string& portalName,
                            int portalNumber) {
    World::ConstructionScope scope(world);
    Vec3 towards = destination - position;
    // The height difference is dropped so that the gate stays upright and length is the distance
    // along the ground.
    towards.y = 0;
    const float length = glm::length(towards);
    // The yaw is measured from +Z towards +X: a destination straight along +Z gives 0 degrees, one
    // along +X gives 90. Under 1 cm there is no usable direction, so the gate keeps yaw 0 and,
    // further down, gets no walkway.
    const float yaw = length > 0.01f ? glm::degrees(std::atan2(towards.x, towards.z)) : 0.0f;
    const float width = 6, height = 7;

    GameObject* root = world.CreateObject("Portal_" + portalName);
    root->transform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
    auto frame = Glow(Color(0.2f, 0.25f, 0.35f, 1), "PortalFrame");
    // Pillars are 1 m thick and centred at 3.5 m on either side, so their inner faces sit at 3 m,
    // flush with the 6 m opening and the plane that fills it.
    for (float side : {-1.0f, 1.0f}) {
        auto* pillar = Block(world, "Pillar", root, PrimitiveType::Cube, Vec3(side * (width * 0.5f + 0.5f), height * 0.5f, 0),
                             Vec3(1, height, 1), frame);
        Solid(&pillar->gameObject(), Vec3(1));
    }
    // Two metres wider than the opening to rest on both pillars; it spans the heights from 7 to 8
    // m.
    Block(world, "Lintel", root, PrimitiveType::Cube, Vec3(0, height + 0.5f, 0), Vec3(width + 2, 1, 1), frame);
    // The portal's name reads on its goal sign above the lintel (AddPortalGoalPanel).

    // The plane's own collider keeps the player out until the portal is used.
    auto* plane = Block(world, "Plane", root, PrimitiveType::Cube, Vec3(0, height * 0.5f, 0), Vec3(width, height, 0.2f),
                        Glow(Color(0.3f, 0.6f, 1, PortalController::kClosedPlaneAlpha), "PortalPlane"));
    Solid(&plane->gameObject(), Vec3(1));
    // Shifted towards the approach side, which is local -Z: the box runs from -2.1 to 0.9. A
    // player stopped by the plane at z = 0 is therefore already inside it.
    Trigger(root, Vec3(width, height, 3), Vec3(0, height * 0.5f, -0.6f));

    GameObject* sparkle = Piece(world, "OpenSparkle", root, Vec3(0, height * 0.5f, 0));
    // The template is run at once because the controller keeps a ParticleSystem, not a template.
    GameObject* enter = world.Instantiate(Burst(Color(0.5f, 0.8f, 1, 1), 80), root);
    enter->name = "EnterBurst";
    enter->transform().SetLocalPosition(Vec3(0, height * 0.5f, 0));
    auto* enterBurst = enter->GetComponent<ParticleSystem>();
    enterBurst->playOnAwake = false;
    enterBurst->blendMode = ParticleBlendMode::Additive;  // a flash of light through the opened gate

    auto* portal = root->AddComponent<PortalController>();
    // Name and price have to be in place before AddPortalGoalPanel is called, since it writes
    // portalName and Price() into the sign's labels.
    portal->winsToOpen = price;
    portal->portalName = portalName;
    portal->portalNumber = portalNumber;
    portal->sparkleOpenPortal = AddSparkleEffect(world, sparkle, Color(0.6f, 0.85f, 1, 1), 2.5f);
    portal->sparkleEnter = enterBurst;
    portal->portalPlane = plane;
    AddPortalGoalPanel(world, *portal);

    // The way on, past the gate.
    if (length > 0.01f) {
        // Centred 1 m beyond the halfway point, so it begins 1 m past the gate. With the default
        // 30 m it runs from z = 1 to z = 31.
        auto* walk = Block(world, "Walkway", root, PrimitiveType::Cube, Vec3(0, 0.05f, length * 0.5f + 1),
                           Vec3(width, 0.1f, length), Glow(Color(0.35f, 0.45f, 0.6f, 1), "Walkway"));
        Solid(&walk->gameObject(), Vec3(1));
    }

    // The free-opening offer stands in front of the gate.
    GameObject* offerZone = Piece(world, "PortalOfferZone", root, Vec3(0, 0, -6));
    // Covers z from -7.5 to -4.5, while the gate's own trigger begins at -2.1. The gap keeps the
    // player from standing in both at once.
    Trigger(offerZone, Vec3(width, 3, 3), Vec3(0, 1.5f, 0));
    Sign3D(world, offerZone, Vec3(0, 2.4f, 0), "OPEN FOR FREE (AD)", Color(0.5f, 1, 0.7f), 0.6f);
    auto* offer = offerZone->AddComponent<OpenPortalBonusController>();
    offer->targetPortal = portal;
    // The root name is fixed, so portals share a single dialog.
    WireAdOfferDialog(world, *offer, "PortalOffer", "Portal");
    return portal;
}

// ---------------------------------------------------------------- the default city

void AddDefaultProgression(World& world) {
    const Vec3 start(0, 0.25f, -4);
    // A win sends the player to the plaza in front of the start pad, clear of the
    // pad's load point behind and of the save cube beside it, facing up the avenue.
    const Vec3 winTeleport = start + Vec3(0, 0, 8);
    const std::vector<GameObject*> near = BuildingsNearest(world, start);
    if (!near.empty()) {
        // Prizes are matched to buildings by index, so the first building gives 1 win and the
        // fourth 5. The 4 in the loop is this array's length and must change with it; with fewer
        // buildings the last prizes go unused.
        const int wins[] = {1, 2, 3, 5};
        for (size_t i = 0; i < near.size() && i < 4; ++i) AddRooftopWinZone(world, near[i], wins[i], winTeleport);
    } else {
        // Only the rooftop zones depend on buildings; everything below is still added.
        Log::Warning("ProgressionBuilder: City/Buildings не найдены, зоны побед на крышах не созданы");
    }
    // Once only: a hop on the spot would otherwise farm a win every two seconds.
    AddInstantWinZone(world, start + Vec3(6, 4, 10), 1, true);
    AddRebirthStation(world, start + Vec3(-10, 0, 6));
    // The gate stands at z = 26 and leads on to z = 56, straight along +Z, so its yaw is 0. Its
    // price is 3 wins.
    AddPortal(world, start + Vec3(0, 0, 30), 3, start + Vec3(0, 0, 60));
    AddLocationCompleteScreen(world);
}

}  // namespace sky::content
