// The tutorial of the city: three points from the start pad to the first rooftop win,
// the instruction panel and its button on the HUD, the input hints, and the arrow
// trail that walks with the player.
#include <memory>
#include <string>
#include <vector>

#include "content/Colliders.h"
#include "content/GuidanceBuilder.h"
#include "content/ProgressionBuilder.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialArrowMove.h"
#include "tutorial/TutorialBeacon.h"
#include "tutorial/TutorialChooseInput.h"
#include "tutorial/TutorialHand8Move.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPoint.h"

namespace sky::content {
namespace {

const Color kPanel{0.06f, 0.08f, 0.14f, 0.78f};
const Color kHint{1, 1, 1, 0.85f};

// A flat arrow in its XY plane pointing along +Y, seen from both sides.
std::shared_ptr<const Mesh> ArrowMesh() {
    static std::shared_ptr<const Mesh> mesh = [] {
        const std::vector<Vec3> outline = {{-0.12f, -0.5f, 0}, {-0.12f, 0.05f, 0}, {0.12f, 0.05f, 0},
                                           {0.12f, -0.5f, 0},  {-0.36f, 0.05f, 0}, {0, 0.55f, 0},
                                           {0.36f, 0.05f, 0}};
        const std::vector<uint32_t> front = {0, 1, 2, 0, 2, 3, 4, 5, 6};
        auto m = std::make_shared<Mesh>();
        m->name = "TutorialArrow";
        std::vector<Vec3> v = outline;
        v.insert(v.end(), outline.begin(), outline.end());
        std::vector<uint32_t> t = front;
        const auto n = static_cast<uint32_t>(outline.size());
        for (size_t i = 0; i < front.size(); i += 3) t.insert(t.end(), {front[i] + n, front[i + 2] + n, front[i + 1] + n});
        m->SetVertices(std::move(v));
        m->SetTriangles(std::move(t));
        m->RecalculateNormals();
        return m;
    }();
    return mesh;
}

GameObject* BuildArrow(World& world, GameObject* parent) {
    GameObject* arrow = world.CreateObject("TutorialArrow", parent);
    GameObject* model = world.CreateObject("Model", arrow);
    model->transform().SetLocalScale(Vec3(1.4f));
    auto* r = model->AddComponent<MeshRenderer>();
    r->mesh = ArrowMesh();
    r->SetSharedMaterial(Material::Create(ShaderKind::Unlit, "TutorialArrow"));
    r->castShadows = false;
    return arrow;
}

// A glowing ring on the ground that marks a point while it is in the chain.
GameObject* AddPoint(World& world, GameObject* parent, const std::string& name, const Vec3& centre, const Vec3& size) {
    GameObject* point = world.CreateObject(name, parent);
    point->transform().SetPosition(centre);
    AddTriggerCollider(point, size);
    auto* ring = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, "Marker", point);
    ring->transform().SetLocalPosition(Vec3(0, -size.y * 0.5f + 0.04f, 0));
    ring->transform().SetLocalScale(Vec3(std::min(size.x, size.z) * 0.6f, 0.02f, std::min(size.x, size.z) * 0.6f));
    auto glow = Material::Create(ShaderKind::Unlit, "TutorialMarker");
    glow->SetColor(Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 0.55f));
    glow->SetTransparent(true);
    ring->SetSharedMaterial(glow);
    ring->castShadows = false;
    point->AddComponent<TutorialPoint>();
    return point;
}

// The roof's win zone volume, a little taller, so reaching the roof reaches the point.
bool FirstRoof(World& world, const Vec3& start, Vec3& centre, Vec3& size) {
    const std::vector<GameObject*> near = BuildingsNearest(world, start);
    GameObject* zone = near.empty() ? nullptr : near.front()->FindChild("WinZone");
    auto* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    if (!box) return false;
    centre = zone->transform().TransformPoint(box->center) + Vec3(0, 0.5f, 0);
    size = box->size + Vec3(0, 1, 0);
    return true;
}

Text* HintLabel(World& world, GameObject* parent, const char* name, Vec2 position, const char* text) {
    Text* t = UiLabel(world, name, parent, layout::kBottom, position, {900, 50}, 30, text);
    t->wordWrap = true;
    t->color = kHint;
    t->raycastTarget = false;
    return t;
}

GameObject* HintImage(World& world, GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    Image* image = UiPanel(world, name, parent, anchor, position, size, kHint);
    image->raycastTarget = false;
    return &image->gameObject();
}

// A pointing triangle: bars read as dashes, not as the way to swipe.
RectTransform* HintArrow(World& world, GameObject* parent, const char* name, float x, const char* glyph) {
    Text* t = UiText(world, name, parent, layout::kCentre, layout::kCentre, {x, 0}, {120, 80}, 56,
                     TextAlignment::MiddleCenter, kHint);
    t->text = glyph;
    return t->gameObject().GetComponent<RectTransform>();
}

// Which controls to try, removed once used: keys and the mouse, or the stick and a swipe.
void BuildInputHints(World& world, GameObject* hud) {
    GameObject* hints = UiElement(world, "TutorialHints", hud, layout::kCentre, layout::kCentre, Vec2(0), Vec2(0));
    hints->GetComponent<RectTransform>()->Stretch();
    GameObject* pc = UiElement(world, "PC", hints, layout::kCentre, layout::kCentre, Vec2(0), Vec2(0));
    pc->GetComponent<RectTransform>()->Stretch();
    GameObject* mobile = UiElement(world, "Mobile", hints, layout::kCentre, layout::kCentre, Vec2(0), Vec2(0));
    mobile->GetComponent<RectTransform>()->Stretch();

    auto* choose = hints->AddComponent<TutorialChooseInput>();
    choose->uiPC = pc;
    choose->uiMobile = mobile;
    choose->wasd = &HintLabel(world, pc, "WasdHint", {0, 150}, "W A S D: walk   SPACE: jump")->gameObject();
    choose->mouse = &HintLabel(world, pc, "MouseHint", {0, 100}, "Right mouse button held: look around")->gameObject();

    // Over the stick: a hand circling it; on the right half: a swipe.
    GameObject* stick = UiElement(world, "JoystickHint", mobile, layout::kBottomLeft, layout::kCentre, {210, 210}, {320, 320});
    GameObject* hand = HintImage(world, stick, "Hand", layout::kCentre, Vec2(0), {70, 70});
    MakeRound(*hand->GetComponent<Image>());
    auto* eight = hand->AddComponent<TutorialHand8Move>();
    eight->amplitudeX = 60;
    eight->amplitudeY = 40;
    eight->speed = 2;
    choose->joystick = stick;
    GameObject* swipe = UiElement(world, "SwipeHint", mobile, layout::kCentre, layout::kCentre, {0, -200}, {420, 160});
    auto* move = swipe->AddComponent<TutorialArrowMove>();
    move->arrowLeft = HintArrow(world, swipe, "ArrowLeft", -150, "\u25C0");
    move->arrowRight = HintArrow(world, swipe, "ArrowRight", 150, "\u25B6");
    GameObject* swipeHand = HintImage(world, swipe, "Hand", layout::kCentre, Vec2(0), {70, 70});
    MakeRound(*swipeHand->GetComponent<Image>());
    move->hand = swipeHand->GetComponent<RectTransform>();
    choose->swipe = swipe;
}

}  // namespace

void AddDefaultTutorial(World& world, const Vec3& start) {
    World::ConstructionScope scope(world);
    GameObject* hud = HudCanvas(world);
    GameObject* player = world.FindWithTag("Player");
    Vec3 roofCentre, roofSize;
    if (!player || !FirstRoof(world, start, roofCentre, roofSize)) {
        Log::Warning("TutorialBuilder: нет игрока или зоны побед на крыше, туториал не создан");
        return;
    }

    // The instruction below the top corners' buttons (the shops', the wheel's and their
    // countdowns), narrow enough to pass between the two columns on a portrait phone.
    GameObject* panel = &UiPanelAt(world, "TutorialNavigation", hud, layout::kTop, layout::kTop, {0, -330}, {500, 110},
                                   kPanel)->gameObject();
    Text* text = UiText(world, "Text", panel, layout::kCentre, layout::kCentre, Vec2(0), {480, 104}, 32,
                        TextAlignment::MiddleCenter);
    text->bold = true;
    text->wordWrap = true;  // two lines at most
    // Bottom left, above where a phone's stick sits: the top corners are the counters' and the shops'.
    Button* button = UiButton(world, TutorialManager::kButtonName, hud, layout::kBottomLeft, {layout::kEdge, 400},
                              {200, 70}, "Guide", Color(0.75f, 0.6f, 0.1f, 0.9f), 30, layout::kBottomLeft);
    BuildInputHints(world, hud);

    GameObject* beaconObject = world.CreateObject("TutorialBeacon", player);
    auto* beacon = beaconObject->AddComponent<TutorialBeacon>();
    beacon->arrowPrefab = BuildArrow;

    // Behind the pad (the camera looks the other way at first: the arrows turn the player
    // round), then across the street to the first rooftop tower, then up on its roof.
    GameObject* points = world.CreateObject("TutorialPoints");
    const Vec3 tower(roofCentre.x, 0, roofCentre.z);
    std::vector<Ref<GameObject>> chain = {
        AddPoint(world, points, "TutorialPoint_Plaza", start + Vec3(0, 1.5f, -9), Vec3(4, 3, 4)),
        AddPoint(world, points, "TutorialPoint_Tower", Vec3(tower.x, 1.5f, start.z - 27), Vec3(5, 3, 3)),
        AddPoint(world, points, "TutorialPoint_Roof", roofCentre, roofSize),
    };

    GameObject* managerObject = world.CreateObject("TutorialManager");
    auto* manager = managerObject->AddComponent<TutorialManager>();
    manager->tutorialPoints = chain;
    manager->instructions = {
        "Follow the arrows: walk with W A S D or the stick",
        "Cross the street to the tower",
        "Jump, then jump again in the air: land on the roof!",
    };
    manager->instructionPanel = panel;
    manager->instructionText = text;
    manager->tutorialBeacon = beacon;
    // Guided all the way to the first win, not only to the first point.
    manager->autoHidePointIndex = static_cast<int>(chain.size());
    Ref<TutorialManager> ref(manager);
    button->onClick.AddListener([ref] {
        if (TutorialManager* t = ref.Get()) t->ToggleTutorial();
    });
}

}  // namespace sky::content
