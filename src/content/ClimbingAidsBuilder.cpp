// Lifts, the climbing offer, guide arrows and the restore below the world.
#include <algorithm>
#include <string>
#include <vector>

#include "content/Templates.h"
#include "content/GaugesBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "hud/ArrowHide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerRestore.h"
#include "progression/ClimbingBonusController.h"
#include "progression/LiftMove.h"

namespace sky::content {
namespace {

using layout::kCentre;

// Gap between a lift's deck and the wall it climbs, clear of the roof's overhang.
constexpr float kWallGap = 0.3f;

// Moves the whole object to the layer that rays ignore, not just the box, so use it on objects
// that need no ray hits. The collider is returned for callers that hand it to a component.
BoxCollider* Trigger(GameObject* g, const Vec3& size, const Vec3& center) {
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    g->layer = Layers::kIgnoreRaycast;
    return box;
}

void Label(World& world, GameObject* parent, const Vec3& localPosition, const std::string& text, const Color& color,
           float size) {
    GameObject* g = world.CreateObject("Label", parent);
    g->transform().SetLocalPosition(localPosition);
    auto* label = g->AddComponent<TextLabel3D>();
    label->text = text;
    label->color = color;
    label->fontSize = size;
}

// Faces wound to look away from `inside`, each with vertices of its own (flat shading).
struct Solid {
    std::vector<Vec3> v;
    std::vector<uint32_t> t;
    // Must lie within the solid, which has to be convex: Tri compares each face with this point to
    // tell outwards from inwards.
    Vec3 inside;
    void Tri(Vec3 a, Vec3 b, Vec3 c) {
        // The cross product is the face normal; if it points back towards `inside`, swapping two
        // corners turns it round. For (0,0,0), (1,0,0), (0,0,1) the normal is (0,-1,0): kept when
        // `inside` is above at (0,1,0), swapped when it is below at (0,-1,0).
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
        const auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {a, b, c});
        t.insert(t.end(), {base, base + 1, base + 2});
    }
    // The corners must follow the outline in order, as the quad is cut along a-c. Either direction
    // round will do, since Tri winds each half by itself.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// A fat arrow pointing straight down, its tip at the origin: a square pyramid under a
// square shaft.
std::shared_ptr<Mesh> ArrowMesh() {
    constexpr float kHead = 0.55f, kHeadHeight = 0.8f, kShaft = 0.22f, kShaftHeight = 0.9f;
    // On the axis at y 0.48, where the pyramid is 0.33 m wide to each side, so the point is well
    // within it.
    Solid head{{}, {}, Vec3(0, kHeadHeight * 0.6f, 0)};
    const Vec3 tip(0, 0, 0);
    const Vec3 h[4] = {{-kHead, kHeadHeight, -kHead}, {kHead, kHeadHeight, -kHead}, {kHead, kHeadHeight, kHead},
                       {-kHead, kHeadHeight, kHead}};
    // The modulo closes the ring: the fourth side joins h[3] back to h[0].
    for (int i = 0; i < 4; ++i) head.Tri(tip, h[i], h[(i + 1) % 4]);
    head.Quad(h[0], h[1], h[2], h[3]);
    Solid shaft{{}, {}, Vec3(0, kHeadHeight + kShaftHeight * 0.5f, 0)};
    const float y0 = kHeadHeight, y1 = kHeadHeight + kShaftHeight;
    const Vec3 b[4] = {{-kShaft, y0, -kShaft}, {kShaft, y0, -kShaft}, {kShaft, y0, kShaft}, {-kShaft, y0, kShaft}};
    const Vec3 up(0, y1 - y0, 0);
    for (int i = 0; i < 4; ++i) shaft.Quad(b[i], b[(i + 1) % 4], b[(i + 1) % 4] + up, b[i] + up);
    // Only the top is capped; the shaft's lower end rests on the pyramid's base, so a face there
    // would never be seen.
    shaft.Quad(b[0] + up, b[1] + up, b[2] + up, b[3] + up);
    // Taken before the shaft's vertices are appended. The head has 6 triangles and so 18 vertices,
    // which makes shaft index 0 into 18.
    const auto offset = static_cast<uint32_t>(head.v.size());
    for (uint32_t i : shaft.t) head.t.push_back(i + offset);
    head.v.insert(head.v.end(), shaft.v.begin(), shaft.v.end());
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "GuideArrow";
    mesh->SetVertices(std::move(head.v));
    mesh->SetTriangles(std::move(head.t));
    mesh->RecalculateNormals();
    return mesh;
}

// World bounds of the building's "Body" child. Without a body or renderer it gives an empty box at
// the building's position, or at the origin for a null building, so callers need no check of their
// own.
Bounds BodyBounds(GameObject* building) {
    GameObject* body = building ? building->FindChild("Body") : nullptr;
    auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->bounds() : Bounds(building ? building->transform().position() : Vec3(0), Vec3(0));
}

}  // namespace

LiftMove* AddLift(World& world, const std::string& name, const Vec3& base, const Vec3& top, Vec2 deckSize,
                  bool returnToStart) {
    World::ConstructionScope scope(world);
    constexpr float kDeck = 0.2f;
    GameObject* root = world.CreateObject("Lift_" + name);
    root->transform().SetPosition(base);
    auto* deck = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Deck", root);
    // Lowered by half its thickness so that the surface to stand on is exactly at the root's
    // origin.
    deck->transform().SetLocalPosition(Vec3(0, -kDeck * 0.5f, 0));
    deck->transform().SetLocalScale(Vec3(deckSize.x, kDeck, deckSize.y));
    deck->SetSharedMaterial(Glow(Color(0.95f, 0.55f, 0.1f, 1), "LiftDeck"));
    deck->gameObject().AddComponent<BoxCollider>();
    // Rails at the two open sides, low enough to step over from the roof's edge.
    for (float side : {-1.0f, 1.0f}) {
        auto* rail = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Rail", root);
        // Rails run along X at the two Z ends, at z -1.45 and +1.45 on a 3 m deck. The X ends stay
        // free, one of them facing the wall.
        rail->transform().SetLocalPosition(Vec3(0, 0.5f, side * (deckSize.y * 0.5f - 0.05f)));
        rail->transform().SetLocalScale(Vec3(deckSize.x, 0.08f, 0.08f));
        rail->SetSharedMaterial(Glow(Color(0.9f, 0.9f, 0.95f, 1), "LiftRail"));
        rail->castShadows = false;
    }
    // Well inside the deck's edges: the lift starts once the player stands on it.
    GameObject* boarding = world.CreateObject("Boarding", root);
    BoxCollider* trigger =
        Trigger(boarding, Vec3(deckSize.x - 1.2f, 2.2f, deckSize.y - 1.2f), Vec3(0, 1.1f, 0));
    // The name stays at the foot, where the lift is boarded, not in the rider's face.
    GameObject* sign = world.CreateObject("Lift_" + name + "_Sign");
    sign->transform().SetPosition(base + Vec3(0, 3.4f, 0));
    Label(world, sign, Vec3(0), "LIFT", Color(1, 0.75f, 0.3f), 0.7f);
    GameObject* target = world.CreateObject(name + "_Top");
    target->transform().SetPosition(top);
    auto* lift = root->AddComponent<LiftMove>();
    lift->targetObject = target;
    lift->triggerCollider = trigger;
    lift->returnToStart = returnToStart;
    lift->speed = 2.5f;
    return lift;
}

// `zoneCentre` is the middle of the zone's floor, not of its volume; the trigger is raised by half
// its height to stand on it. `climbTo` is a world position, held by an object outside the zone.
ClimbingBonusController* AddClimbingOffer(World& world, const std::string& name, const Vec3& zoneCentre,
                                          const Vec3& zoneSize, const Vec3& climbTo, bool oneTime) {
    World::ConstructionScope scope(world);
    GameObject* zone = world.CreateObject("ClimbingOffer_" + name);
    zone->transform().SetPosition(zoneCentre);
    Trigger(zone, zoneSize, Vec3(0, zoneSize.y * 0.5f, 0));
    auto* pad = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Pad", zone);
    pad->transform().SetLocalPosition(Vec3(0, 0.03f, 0));
    pad->transform().SetLocalScale(Vec3(zoneSize.x, 0.04f, zoneSize.z));
    pad->SetSharedMaterial(Glow(Color(0.3f, 0.85f, 1, 0.6f), "ClimbPad"));
    pad->castShadows = false;
    Label(world, zone, Vec3(0, 2.4f, 0), "CLIMB (AD)", Color(0.5f, 0.9f, 1), 0.6f);
    GameObject* point = world.CreateObject(name + "_ClimbPoint");
    point->transform().SetPosition(climbTo);

    auto* offer = zone->AddComponent<ClimbingBonusController>();
    offer->oneTimeBonus = oneTime;
    offer->climbingTeleportLocation = point;
    WireAdOfferDialog(world, *offer, "ClimbingOffer", "Climb");
    return offer;
}

// `spot` is the point on the ground to mark and `size` the area around it that the trigger covers.
// The arrow mesh has its tip at the origin, so the tip hangs kHover above the spot.
ArrowHide* AddGuideArrow(World& world, const std::string& name, const Vec3& spot, const Vec3& size) {
    World::ConstructionScope scope(world);
    constexpr float kHover = 3.4f;
    GameObject* arrow = world.CreateObject("Arrow_" + name);
    arrow->transform().SetPosition(spot + Vec3(0, kHover, 0));
    // The trigger sits on the hovering arrow, so its centre is moved back down. For a height of
    // 2.5 the local y is -2.15, and the box spans 0 to 2.5 m above the spot.
    BoxCollider* box = Trigger(arrow, size, Vec3(0, size.y * 0.5f - kHover, 0));
    auto* mesh = arrow->AddComponent<MeshRenderer>();
    mesh->mesh = ArrowMesh();
    mesh->SetSharedMaterial(Glow(Color(1, 0.85f, 0.1f, 1), "GuideArrow"));
    mesh->castShadows = false;
    auto* hide = arrow->AddComponent<ArrowHide>();
    hide->triggerCollider = box;
    hide->debugMode = false;
    return hide;
}

void AddPlayerRestore(World& world, const Vec3& point, float minY) {
    // Looked up by tag, so the player must already be in the world; otherwise only a warning is
    // logged.
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
        Log::Warning("GaugesBuilder: игрок не найден, возврат из-под мира не настроен");
        return;
    }
    // A separate object without a parent, so the point stays in place while the player falls.
    GameObject* restorePoint = world.CreateObject("RestorePoint");
    restorePoint->transform().SetPosition(point);
    auto* restore = player->AddComponent<PlayerRestore>();
    restore->minY = minY;
    restore->teleportPoint = &restorePoint->transform();
}

// Relies on the order of `nearest`: the first four entries are candidates for the lift, the next
// four for the climbing offer. With fewer than eight neither is made, and the entries used must
// not be null.
void AddClimbingAids(World& world, const std::vector<GameObject*>& nearest) {
    if (nearest.size() < 8) {
        Log::Warning("GaugesBuilder: мало зданий у старта, лифт и подъём не созданы");
        return;
    }
    // The lift: up the west wall of the easternmost rooftop-win tower, facing the start.
    GameObject* liftTower = *std::max_element(nearest.begin(), nearest.begin() + 4, [](GameObject* a, GameObject* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    const Bounds wall = BodyBounds(liftTower);
    const Vec2 deck(3, 3);
    const float ground = liftTower->transform().position().y;
    // The deck's centre goes 1.8 m west of the wall: the 0.3 m gap plus half of the 3 m deck.
    // Raising it by 0.2 m, the deck's thickness, puts its underside at ground level.
    const Vec3 liftBase(wall.min().x - kWallGap - deck.x * 0.5f, ground + 0.2f, wall.center.z);
    // The top shares x and z with the base, so the path is vertical, and it ends 0.1 m above the
    // body's highest point.
    AddLift(world, liftTower->name, liftBase, Vec3(liftBase.x, wall.max().y + 0.1f, liftBase.z), deck);
    AddGuideArrow(world, "Lift", Vec3(liftBase.x, ground, liftBase.z), Vec3(deck.x, 2.5f, deck.y));

    // The climbing offer: at the foot of the tallest of the next four towers, on the
    // side facing the start, up to a roof corner clear of its save cube.
    GameObject* climbTower = *std::max_element(nearest.begin() + 4, nearest.begin() + 8, [](GameObject* a, GameObject* b) {
        return BodyBounds(a).max().y < BodyBounds(b).max().y;
    });
    const Bounds body = BodyBounds(climbTower);
    const float foot = climbTower->transform().position().y;
    // The start is near z 0, so a tower at positive z is approached from its low-z side. With its
    // centre at z 100 and a depth of 20, the face is at 90, the zone at 88 and the roof point at
    // 92.
    const float towardsStart = climbTower->transform().position().z > 0 ? -1.0f : 1.0f;
    const float face = towardsStart < 0 ? body.min().z : body.max().z;
    // Two metres out from the face; the zone is 3 m deep, which leaves 0.5 m between it and the
    // wall.
    const Vec3 zone(body.center.x, foot, face + towardsStart * 2.0f);
    const Vec3 corner(body.min().x + 2, body.max().y + 0.5f, face - towardsStart * 2);
    AddClimbingOffer(world, climbTower->name, zone, Vec3(4, 3, 3), corner);
    AddGuideArrow(world, "Climb", zone, Vec3(4, 2.5f, 3));
}

}  // namespace sky::content
