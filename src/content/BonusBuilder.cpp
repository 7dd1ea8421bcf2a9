// The collectible bonuses of a city and their templates; offers are in
// BonusOfferBuilder.cpp, the luck wheel in LuckWheelBuilder.cpp.
#include "content/BonusBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bonuses/BonusAnimationUI.h"
#include "bonuses/BonusJumping.h"
#include "bonuses/BonusRotator.h"
#include "bonuses/BonusSparkle.h"
#include "bonuses/BonusVerticalMover.h"
#include "bonuses/HeightBonusController.h"
#include "bonuses/HeightBonusSpawnManager.h"
#include "bonuses/JumpBonusController.h"
#include "bonuses/JumpBonusSpawnManager.h"
#include "content/CityLayout.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "core/GroundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UILayout.h"
#include "progression/WinController.h"
#include "save/GameSaveManager.h"

namespace sky::content {
namespace {

const Quat kNoRotation(1, 0, 0, 0);
const Color kJumpBlue(0.3f, 0.6f, 1, 1);

// The jump column: the first bonus at this height above the pavement (reached by the
// first jump of a series, 3 m), then one at most every kMaxStep metres: a jump in the
// air rises at least 1 m, the least jump height there is.
constexpr float kFirstSlotHeight = 2.8f;
constexpr float kMaxStep = 0.9f;
constexpr float kWallGap = 1.0f;  // m from the tower's face to the column
constexpr int kColumnSlots = 10;

std::shared_ptr<Material> GlowMaterial(const char* name, const Color& c) {
    auto m = Material::Create(ShaderKind::Unlit, name);
    m->SetColor(c);
    return m;
}

// A turning gem on a trigger ball: what every collectible looks like.
GameObject* Gem(World& world, const char* name, GameObject* parent, float radius,
                const std::shared_ptr<Material>& material) {
    GameObject* root = world.CreateObject(name, parent);
    root->layer = Layers::kIgnoreRaycast;
    auto* ball = root->AddComponent<SphereCollider>();
    ball->isTrigger = true;
    ball->radius = radius;
    auto* gem = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Gem", root);
    gem->transform().SetLocalScale(Vec3(radius * 0.9f));
    gem->transform().SetLocalRotation(math::Euler(45, 0, 45));
    gem->SetSharedMaterial(material);
    gem->castShadows = false;
    gem->gameObject().AddComponent<BonusRotator>();
    return root;
}

Bounds BodyBounds(GameObject& building) {
    GameObject* body = building.FindChild("Body");
    auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->bounds() : Bounds(building.transform().position(), Vec3(0));
}

// A reward fly-in: a bold label that is its own graphic, on a canvas above every dialog.
GameObject* FlyIn(World& world, GameObject* parent, const char* name, const std::string& text, const char* counter) {
    GameObject* g = UiElement(world, name, parent, layout::kCentre, layout::kCentre, Vec2(0), {420, 110});
    auto* layer = g->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortOrder = modal::kAboveDialogsSortOrder;
    auto* label = g->AddComponent<Text>();
    label->text = text;
    label->fontSize = 64;
    label->bold = true;
    label->raycastTarget = false;
    label->wordWrap = false;
    auto* animation = g->AddComponent<BonusAnimationUI>();
    animation->targetPosition = HudCounterTarget(parent, counter);
    return g;
}

// Street strips of one ground area that height bonuses may use: the streets across
// the city between its rows and along the avenues beside the start, kept off the
// avenue in front of the start, where the portal stands.
void AddStreetStrips(World& world, HeightBonusSpawnManager& manager, const Bounds& area) {
    const float half = CityLayout::kStreetWidth * 0.5f - 1.0f;  // off the kerbs
    const float reach = 2 * CityLayout::kPitch;                 // two blocks either side of the avenue
    const float clear = CityLayout::kBlockSize * 0.5f - 6.0f;   // the avenue in front of the start
    GameObject* strips = world.CreateObject("SpawnStrips", &manager.gameObject());
    auto strip = [&](const Vec2& lo, const Vec2& hi) {
        GameObject* s = world.CreateObject("Strip", strips);
        const Vec2 c = (lo + hi) * 0.5f;
        s->transform().SetPosition(Vec3(c.x, 0, c.y));
        auto* box = s->AddComponent<BoxCollider>();
        box->size = Vec3(hi.x - lo.x, 0.01f, hi.y - lo.y);
        box->SetEnabled(false);  // bounds only
        manager.spawnPlanes.emplace_back(&s->transform());
    };
    const float z0 = area.min().z, z1 = area.max().z;
    for (int row = CityLayout::kMinRow; row < CityLayout::kMaxRow; ++row) {
        const float z = (static_cast<float>(row) + 0.5f) * CityLayout::kPitch;
        if (z < z0 || z > z1) continue;
        strip({-reach, z - half}, {-clear, z + half});
        strip({clear, z - half}, {reach, z + half});
    }
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
        const float cx = x * CityLayout::kPitch;
        strip({cx - half, z0}, {cx + half, z1});
    }
}

void FillGroundAreas(World& world) {
    for (GroundController* ground : world.FindObjectsOfType<GroundController>(true)) {
        HeightBonusSpawnManager* manager = ground->spawnManager.Get();
        Collider* footprint = ground->GetComponent<Collider>();
        if (!manager || !footprint) continue;
        world.CreateObject("BonusContainer", &manager->gameObject());
        manager->heightBonusPrefab = HeightBonusTemplate();
        AddStreetStrips(world, *manager, footprint->bounds());
    }
}

// Hand-placed height bonuses at two corners of the roofs just past the save cubes' towers.
void AddRoofHeightBonuses(World& world, GameObject* root, const Vec3& start) {
    const std::vector<GameObject*> near = BuildingsNearest(world, start);
    const float values[] = {1, 2, 3, 5, 2, 3, 1, 10};
    int n = 0;
    for (size_t i = 8; i < near.size() && i < 12; ++i) {
        const Bounds b = BodyBounds(*near[i]);
        const float inset = 1.6f;
        const Vec3 roof(b.center.x, b.max().y + 1.2f, b.center.z);
        const Vec3 corners[] = {Vec3(b.extents.x - inset, 0, b.extents.z - inset),
                                Vec3(-(b.extents.x - inset), 0, -(b.extents.z - inset))};
        for (const Vec3& corner : corners) {
            const float metres = values[n % std::size(values)];
            ++n;
            AddHeightBonus(world, root, "HeightBonus (" + std::to_string(n) + ")", roof + corner, metres);
        }
    }
}

struct ColumnSite {
    GameObject* tower = nullptr;
    Vec3 outward{0};  // unit normal of the face it climbs
};

bool IsUnder(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

// Where the column rises (a metre off the face, kWallGap) is free of every collider
// and trigger volume but the tower's own, from a little above the pavement to above
// the roof.
bool SiteIsClear(World& world, GameObject& tower, const Bounds& body, const Vec3& outward) {
    const Vec3 foot = body.center + outward * (glm::dot(glm::abs(outward), body.extents) + kWallGap);
    const Bounds column(Vec3(foot.x, body.center.y + 1.0f, foot.z), Vec3(1.6f, body.size().y + 1.4f, 1.6f));
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->enabled() || IsUnder(&c->gameObject(), &tower)) continue;  // disabled: bounds only (spawn strips)
        const Bounds b = c->bounds();
        const Vec3 d = glm::abs(b.center - column.center), reach = b.extents + column.extents;
        if (d.x < reach.x && d.y < reach.y && d.z < reach.z) return false;
    }
    return true;
}

// The rooftop-win tower with the lowest roof (a reborn player's first climb), on its
// free face nearest the start; other things may already stand against a face.
ColumnSite ColumnSiteFor(World& world, const Vec3& start) {
    std::vector<GameObject*> towers;
    for (WinController* zone : world.FindObjectsOfType<WinController>()) {
        GameObject* tower = zone->gameObject().parent();
        if (tower && tower->FindChild("Body")) towers.push_back(tower);
    }
    std::sort(towers.begin(), towers.end(),
              [](GameObject* a, GameObject* b) { return BodyBounds(*a).max().y < BodyBounds(*b).max().y; });
    for (GameObject* tower : towers) {
        const Bounds body = BodyBounds(*tower);
        std::vector<Vec3> faces = {Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 0, 1)};
        auto distance = [&](const Vec3& n) {
            return glm::length(body.center + n * glm::dot(glm::abs(n), body.extents) - start);
        };
        std::sort(faces.begin(), faces.end(), [&](const Vec3& a, const Vec3& b) { return distance(a) < distance(b); });
        for (const Vec3& n : faces)
            if (SiteIsClear(world, *tower, body, n)) return {tower, n};
    }
    Log::Warning("BonusBuilder: нет свободной стены для бонусов прыжка");
    return {};
}

}  // namespace

// ---------------------------------------------------------------- pieces

BonusSparkle* AddSparkleEffect(World& world, GameObject* at, const Color& color, float radius) {
    World::ConstructionScope scope(world);
    auto* ps = at->AddComponent<ParticleSystem>();
    ps->duration = 1;
    ps->looping = true;
    ps->rateOverTime = 14;
    ps->startLifetime = FloatRange(0.6f, 1.4f);
    ps->startSpeed = FloatRange(0.2f, 0.9f);
    ps->startSize = FloatRange(0.06f, 0.16f);
    ps->startColor = ColorRange(color, Color(1, 1, 1, 1));
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->shape = ParticleShape::Sphere;
    ps->radius = radius;
    ps->playOnAwake = false;
    auto* sparkle = at->AddComponent<BonusSparkle>();
    sparkle->sparkleEffect = ps;
    return sparkle;
}

Vec2 HudCounterTarget(GameObject* hud, const char* counterName) {
    GameObject* counter = hud ? hud->FindChild(counterName) : nullptr;
    GameObject* icon = counter ? counter->FindChild("Icon") : nullptr;
    auto* target = icon ? icon->GetComponent<RectTransform>() : counter ? counter->GetComponent<RectTransform>() : nullptr;
    if (!target) return Vec2(0);
    // The icon's centre in the HUD's own units, from the HUD's centre (where a
    // centre-anchored child at anchored position 0 sits).
    const UIRect screen = target->screenRect();
    const UIFrame frame = uilayout::FrameOf(*hud);
    Vec2 local(0);
    if (!frame.ToLocal(Vec2(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f), local)) return Vec2(0);
    return local - Vec2(frame.rect.x + frame.rect.width * 0.5f, frame.rect.y + frame.rect.height * 0.5f);
}

Template HeightBonusTemplate() {
    return [](World& world, GameObject* parent) {
        static const auto material = GlowMaterial("HeightBonus", Color(1, 1, 1, 1));
        GameObject* root = Gem(world, "HeightBonus", parent, 0.3f, material);
        root->tag = HeightBonusSpawnManager::kBonusName;
        GameObject* gem = root->FindChild("Gem");
        auto* bob = gem->AddComponent<BonusVerticalMover>();
        bob->amplitude = 0.08f;
        bob->moveSpeed = 2.5f;
        auto* c = root->AddComponent<HeightBonusController>();
        c->bonusAnimationUIPrefab = HeightFlyInTemplate();
        return root;
    };
}

Template JumpBonusTemplate() {
    return [](World& world, GameObject* parent) {
        static const auto material = GlowMaterial("JumpBonus", kJumpBlue);
        GameObject* root = Gem(world, "JumpBonus", parent, 0.5f, material);
        root->tag = JumpBonusSpawnManager::kTag;
        auto* bob = root->FindChild("Gem")->AddComponent<BonusVerticalMover>();
        bob->amplitude = 0.12f;
        bob->moveSpeed = 3;
        auto* c = root->AddComponent<JumpBonusController>();
        c->bonusAnimationUIPrefab = JumpFlyInTemplate();
        return root;
    };
}

Template HeightFlyInTemplate() {
    // White, so the bonus's own colour tints it.
    return [](World& world, GameObject* parent) { return FlyIn(world, parent, "HeightFlyIn", "+HEIGHT", "HeightCounter"); };
}

Template JumpFlyInTemplate() {
    return [](World& world, GameObject* parent) {
        return FlyIn(world, parent, "JumpFlyIn", "<color=#4D99FF>+1 JUMP</color>", "JumpsCounter");
    };
}

HeightBonusController* AddHeightBonus(World& world, GameObject* parent, const std::string& name, const Vec3& position,
                                      float metres) {
    World::ConstructionScope scope(world);
    GameObject* bonus = world.Instantiate(HeightBonusTemplate(), position, kNoRotation, parent);
    bonus->name = name;
    GameObject* gem = bonus->FindChild("Gem");
    if (auto* bob = gem->GetComponent<BonusVerticalMover>()) world.Destroy(bob);
    auto* hop = gem->AddComponent<BonusJumping>();
    hop->jumpHeightRange = Vec2(0.1f, 0.35f);
    hop->jumpSpeed = 1.2f;
    auto* c = bonus->GetComponent<HeightBonusController>();
    c->heightIncreaseM = metres;
    return c;
}

JumpBonusSpawnManager* AddJumpBonusColumn(World& world, GameObject* building, const Vec3& towards, const Vec3& outward) {
    if (!building) {
        Log::Error("BonusBuilder: здание для бонусов прыжка не задано");
        return nullptr;
    }
    World::ConstructionScope scope(world);
    GameObject* root = world.Find("Bonuses");
    if (!root) root = world.CreateObject("Bonuses");
    GameObject* jumps = root->FindChild("JumpBonuses");
    if (!jumps) jumps = world.CreateObject("JumpBonuses", root);
    GameObject* slots = world.CreateObject("JumpSlots", root);

    const Bounds b = BodyBounds(*building);
    Vec3 out = outward;
    if (glm::length(out) < 0.5f) {
        // The face nearest `towards`, on X or Z.
        const Vec3 d = towards - b.center;
        out = std::abs(d.x) / std::max(b.extents.x, 0.01f) > std::abs(d.z) / std::max(b.extents.z, 0.01f)
                  ? Vec3(d.x < 0 ? -1.0f : 1.0f, 0, 0)
                  : Vec3(0, 0, d.z < 0 ? -1.0f : 1.0f);
    }
    const Vec3 foot(b.center.x + out.x * (b.extents.x + kWallGap), b.min().y, b.center.z + out.z * (b.extents.z + kWallGap));
    // The top slot a little above the roof, so the last jumps land on it.
    const float span = b.size().y + 1.5f - kFirstSlotHeight;
    const float step = std::min(kMaxStep, span / static_cast<float>(kColumnSlots - 1));

    auto* spawner = world.CreateObject("JumpBonusSpawner", root)->AddComponent<JumpBonusSpawnManager>();
    spawner->jumpBonusPrefab = JumpBonusTemplate();
    spawner->maxJumpBonuses = kColumnSlots;
    spawner->bonusParent = jumps;
    spawner->minDistanceBetweenBonuses = step * 0.6f;  // one per slot, slots step apart
    for (int i = 0; i < kColumnSlots; ++i) {
        const Vec3 at = foot + Vec3(0, kFirstSlotHeight + step * static_cast<float>(i), 0);
        GameObject* slot = world.CreateObject("JumpSlot (" + std::to_string(i + 1) + ")", slots);
        slot->transform().SetPosition(at - Vec3(0, spawner->spawnHeightOffset, 0));
        auto* pad = slot->AddComponent<BoxCollider>();
        pad->size = Vec3(step * 0.25f, 0.01f, step * 0.25f);
        pad->SetEnabled(false);  // bounds only
        spawner->spawnPlanes.emplace_back(&slot->transform());
        GameObject* bonus = world.Instantiate(JumpBonusTemplate(), at, kNoRotation, jumps);
        bonus->name = JumpBonusSpawnManager::SlotName(i);
    }
    return spawner;
}

// ---------------------------------------------------------------- the default city

void AddDefaultBonuses(World& world, const Vec3& start) {
    World::ConstructionScope scope(world);
    GameObject* root = world.Find("Bonuses");
    if (!root) root = world.CreateObject("Bonuses");
    GameObject* heights = world.CreateObject("HeightBonuses", root);
    FillGroundAreas(world);
    AddRoofHeightBonuses(world, heights, start);
    const ColumnSite site = ColumnSiteFor(world, start);
    AddJumpBonusColumn(world, site.tower, start, site.outward);
    if (auto* save = world.FindObjectOfType<GameSaveManager>()) {
        save->heightBonusParent = heights;
        save->jumpBonusParent = root->FindChild("JumpBonuses");
    }
    // The side streets behind the start, off the avenue that leads on.
    const float street = CityLayout::kPitch * 0.5f;
    AddBonusReward(world, "WinsAndJumpsOffer", Vec3(street, 0, start.z - 8), 5, 2, 0);
    AddBonusReward(world, "HeightOffer", Vec3(street, 0, start.z - 20), 0, 0, 2.5f);
    AddInAppBonus(world, "JumpsPack", Vec3(-street, 0, start.z - 8), 0, 3);
    AddLuckWheel(world, start + Vec3(10, 0, 15));
}

}  // namespace sky::content
