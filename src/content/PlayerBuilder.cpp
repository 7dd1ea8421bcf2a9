#include "content/PlayerBuilder.h"

#include <string>

#include "content/CityMaterials.h"
#include "content/Templates.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerAudio.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "player/TouchField.h"

namespace sky::content {
namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.3f;

GameObject* Child(World& world, const char* name, GameObject* parent, const Vec3& localPosition) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetLocalPosition(localPosition);
    return g;
}

// One limb or block of the character: an object at the joint, its box below or around it.
GameObject* Part(World& world, const char* name, GameObject* parent, const Vec3& joint, const Vec3& size,
                 const Vec3& boxCentre, const std::shared_ptr<Material>& material) {
    GameObject* g = Child(world, name, parent, joint);
    // The box is a child, so the animator can swing the joint without scaling the pose.
    AddBox(world, "Box", g, boxCentre, size, material);
    return g;
}

void AddAnimationParameters(Animator& a) {
    for (const char* b : {"isIdle", "isGrounded", "isRunning", "isInAir", "isInAirMove", "isFalling", "isHitting",
                          "isHittingHard", "isWinJumping", "isPowerJumping", "isAttack"})
        a.AddBool(b, false);
    a.SetBool("isIdle", true);
    a.SetBool("isGrounded", true);
    a.AddFloat("SpeedVariation", 0);
    a.AddFloat("IdleVariation", 0);
    a.AddState("Idle", 2.0f);
    a.AddState("Run", 0.7f);
    a.AddState("InAir", 1.0f);
    a.AddState("PowerJump", 0.6f, false);
    a.AddAnyStateTransition("PowerJump").WhenTrue("isPowerJumping").WithDuration(0.1f);
    a.AddTransition("Idle", "Run").WhenTrue("isRunning").WithDuration(0.15f);
    a.AddTransition("Run", "Idle").WhenFalse("isRunning").WithDuration(0.15f);
    a.AddTransition("Idle", "InAir").WhenTrue("isInAir").WhenFalse("isGrounded").WithDuration(0.1f);
    a.AddTransition("Run", "InAir").WhenTrue("isInAir").WhenFalse("isGrounded").WithDuration(0.1f);
    a.AddTransition("PowerJump", "InAir").WithExitTime(1).WithDuration(0.1f);
    a.AddTransition("InAir", "Idle").WhenTrue("isGrounded").WhenFalse("isRunning").WithDuration(0.1f);
    a.AddTransition("InAir", "Run").WhenTrue("isGrounded").WhenTrue("isRunning").WithDuration(0.1f);
}

}  // namespace

// A boxy 1.8 m figure whose root stands at the feet, facing +Z.
GameObject* BuildBlockyModel(World& world, GameObject* parent) {
    GameObject* model = world.CreateObject("Blocky", parent);
    AddAnimationParameters(*model->AddComponent<Animator>());
    const CityMaterials& m = CityMaterials::Shared();
    Part(world, "LegL", model, {-0.12f, 0.8f, 0}, {0.2f, 0.8f, 0.24f}, {0, -0.4f, 0}, m.trousers);
    Part(world, "LegR", model, {0.12f, 0.8f, 0}, {0.2f, 0.8f, 0.24f}, {0, -0.4f, 0}, m.trousers);
    Part(world, "Body", model, {0, 1.12f, 0}, {0.48f, 0.64f, 0.28f}, {0, 0, 0}, m.shirt);
    Part(world, "ArmL", model, {-0.33f, 1.42f, 0}, {0.16f, 0.62f, 0.2f}, {0, -0.31f, 0}, m.skin);
    Part(world, "ArmR", model, {0.33f, 1.42f, 0}, {0.16f, 0.62f, 0.2f}, {0, -0.31f, 0}, m.skin);
    GameObject* head = Part(world, "Head", model, {0, 1.6f, 0}, {0.36f, 0.36f, 0.36f}, {0, 0, 0}, m.skin);
    // Eyes on the +Z face say which way the character looks.
    for (float side : {-1.0f, 1.0f})
        AddBox(world, side < 0 ? "EyeL" : "EyeR", head, {side * 0.08f, 0.04f, 0.18f}, {0.06f, 0.07f, 0.02f}, m.eyes)
            ->castShadows = false;
    return model;
}

namespace {

GameObject* BuildJumpTrail(World& world, GameObject* player) {
    GameObject* trail = Child(world, "JumpTrail", player, {0, 0.2f, 0});
    trail->tag = "Jumper";
    trail->transform().SetLocalEulerAngles({90, 0, 0});  // the cone opens downwards
    auto* sparks = trail->AddComponent<ParticleSystem>();
    sparks->startLifetime = FloatRange{0.4f, 0.7f};
    sparks->startSpeed = FloatRange{2, 4};
    sparks->startSize = FloatRange{0.08f, 0.15f};
    sparks->rateOverTime = 60;
    sparks->radius = 0.25f;
    sparks->angle = 20;
    sparks->simulationSpace = ParticleSimulationSpace::World;
    trail->SetActive(false);  // shown only while a power jump lasts
    return trail;
}

GameObject* UiElement(World& world, const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* g = world.CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return g;
}

}  // namespace

uint32_t PlayerGroundMask() {
    return ~(Layers::Mask(kPlayerLayer) | Layers::Mask(Layers::kIgnoreRaycast));
}

GameObject* BuildPlayer(World& world, const Vec3& position) {
    if (Layers::NameToLayer("Player") < 0) Layers::SetName(kPlayerLayer, "Player");
    World::ConstructionScope scope(world);

    GameObject* player = world.CreateObject("Player");
    player->tag = "Player";
    player->layer = kPlayerLayer;
    player->transform().SetPosition(position);

    auto* cc = player->AddComponent<CharacterController>();
    cc->height = kHeight;
    cc->radius = kRadius;
    cc->center = Vec3(0, kHeight / 2, 0);
    cc->slopeLimit = 45;
    cc->stepOffset = 0.3f;
    cc->skinWidth = 0.08f;
    player->AddComponent<PlayerAudio>();

    // The feet rest a skin width above the ground; the test capsule reaches 0.15 below them.
    GameObject* check1 = Child(world, "GroundCheck1", player, {0, 0.3f, 0});
    GameObject* check2 = Child(world, "GroundCheck2", player, {0, 0.05f, 0});

    GameObject* characters = world.CreateObject("Characters", player);
    characters->AddComponent<PlayerAnimator>();
    BuildBlockyModel(world, characters);
    BuildJumpTrail(world, player);

    auto* controller = player->AddComponent<PlayerController>();
    controller->groundCheckPoint1 = &check1->transform();
    controller->groundCheckPoint2 = &check2->transform();
    controller->groundMask = PlayerGroundMask();

    world.CreateObject("PlayerInput")->AddComponent<PlayerInputManager>();
    return player;
}

void BuildMobileControls(World& world, GameObject* canvasObject) {
    Canvas* hud = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    PlayerInputManager* input = world.FindObjectOfType<PlayerInputManager>(true);
    if (!hud || !input) {
        Log::Error("PlayerBuilder: мобильное управление не создано: нет холста или PlayerInputManager.");
        return;
    }
    World::ConstructionScope scope(world);

    // Drags anywhere the HUD does not take turn the camera, so the field lives on its
    // own canvas just behind the HUD (a canvas draws and takes pointers in child order).
    GameObject* dragRoot = world.CreateObject("DragCanvas");
    auto* dragCanvas = dragRoot->AddComponent<Canvas>();
    dragCanvas->scaleMode = hud->scaleMode;
    dragCanvas->referenceResolution = hud->referenceResolution;
    dragCanvas->matchWidthOrHeight = hud->matchWidthOrHeight;
    dragCanvas->sortOrder = hud->sortOrder - 1;
    GameObject* drag = world.CreateObject("DragArea", dragRoot);
    drag->AddComponent<RectTransform>()->Stretch();
    drag->AddComponent<Image>()->color = Color::Clear();
    auto* field = drag->AddComponent<TouchField>();

    GameObject* stickObj = UiElement(world, "Joystick", canvasObject, {0, 0}, {260, 300}, {320, 320});
    stickObj->AddComponent<Image>()->color = Color(1, 1, 1, 0.25f);
    auto* stick = stickObj->AddComponent<Joystick>();
    GameObject* handle = UiElement(world, "Handle", stickObj, {0.5f, 0.5f}, {0, 0}, {140, 140});
    handle->AddComponent<Image>()->color = Color(1, 1, 1, 0.6f);
    handle->GetComponent<Image>()->raycastTarget = false;
    stick->handle = handle->GetComponent<RectTransform>();

    GameObject* jumpObj = UiElement(world, "JumpButton", canvasObject, {1, 0}, {-220, 300}, {240, 240});
    jumpObj->AddComponent<Image>()->color = Color(0.2f, 0.75f, 1, 0.8f);
    auto* jump = jumpObj->AddComponent<Button>();
    GameObject* label = UiElement(world, "Text", jumpObj, {0.5f, 0.5f}, {0, 0}, {240, 240});
    auto* text = label->AddComponent<Text>();
    text->text = "JUMP";
    text->fontSize = 48;
    text->raycastTarget = false;

    GameObject* sliderObj = UiElement(world, "ZoomSlider", canvasObject, {1, 0.5f}, {-80, 0}, {60, 560});
    sliderObj->AddComponent<Image>()->color = Color(1, 1, 1, 0.25f);
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->direction = SliderDirection::BottomToTop;
    GameObject* sliderHandle = UiElement(world, "Handle", sliderObj, {0.5f, 0}, {0, 0}, {90, 90});
    sliderHandle->AddComponent<Image>()->raycastTarget = false;
    slider->handleRect = sliderHandle->GetComponent<RectTransform>();
    // Only a phone shows it; the input manager does so when it sets the range.
    sliderObj->SetActive(false);

    input->leftJoystick = stick;
    input->jumpButton = jump;
    input->zoomSlider = slider;
    input->touchField = field;
    // Built after the manager woke: it shows and binds them now.
    if (input->isAwake()) input->SetupMobileInterface();
}

}  // namespace sky::content
