/*
 * Builds the player's character and the touch controls that steer it. BuildPlayer puts the
 * capsule, sound, ground checks, models, outfit and effects under one object, adds the controller
 * once the children it refers to exist, and creates the input manager on an object of its own.
 * Each model is a set of boxes hung on joints, which a poser moves according to an Animator whose
 * flags and transitions are declared here. BuildMobileControls needs a HUD canvas and an input
 * manager already in the world, so it is called after BuildPlayer, and it hands the manager the
 * finished controls.
 */
#include "content/PlayerBuilder.h"

#include <optional>
#include <string>
#include <tuple>

#include "content/BlockyPoser.h"
#include "content/CityMaterials.h"
#include "content/OutfitBuilder.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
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
#include "player/PlayerSFX.h"
#include "player/TouchField.h"

namespace sky::content {
namespace {

// Tall enough for the boxy figure, whose head ends at 1.6 + 0.18 = 1.78. BuildPlayer also derives
// the capsule's centre from it.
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
    // Callers get the joint, not the box. BoxOf finds the box again by the name "Box", so the two
    // names have to match.
    return g;
}

// Declares the flags before the transitions that test them by name. A name is plain text here, so
// a misspelt one is not caught by the compiler. The starting values describe a character standing
// on the ground.
void AddAnimationParameters(Animator& a) {
    for (const char* b : {"isIdle", "isGrounded", "isRunning", "isInAir", "isInAirMove", "isFalling", "isHitting",
                          "isHittingHard", "isWinJumping", "isPowerJumping", "isAttack"})
        a.AddBool(b, false);
    a.SetBool("isIdle", true);
    a.SetBool("isGrounded", true);
    a.AddFloat("SpeedVariation", 0);
    a.AddFloat("IdleVariation", 0);
    // Walk and run are one state: the pose blends them by "SpeedVariation".
    a.AddState("Idle", 2.0f);
    // Jump, PowerJump and Land, the states given false, are also the ones left through an exit
    // time of 1 below, when they have played to their end.
    a.AddState("Locomotion", 1.0f);
    a.AddState("Jump", 0.35f, false);
    a.AddState("InAir", 1.0f);
    a.AddState("Land", 0.25f, false);
    a.AddState("Fall", 1.0f);
    a.AddState("PowerJump", 0.6f, false);
    a.AddState("WinJump", 1.0f);
    a.AddState("Hit", 0.5f);
    a.AddState("Attack", 0.5f);
    // These start from any state, so a fall, a hit or a power jump can cut into whatever is
    // playing, without a transition from each state.
    a.AddAnyStateTransition("PowerJump").WhenTrue("isPowerJumping").WithDuration(0.08f);
    a.AddAnyStateTransition("WinJump").WhenTrue("isWinJumping").WithDuration(0.15f);
    a.AddAnyStateTransition("Fall").WhenTrue("isFalling").WithDuration(0.15f);
    a.AddAnyStateTransition("Hit").WhenTrue("isHitting").WithDuration(0.1f);
    // Conditions chained on one transition have to hold together, so letting either flag start the
    // Hit state takes a second transition.
    a.AddAnyStateTransition("Hit").WhenTrue("isHittingHard").WithDuration(0.1f);
    a.AddAnyStateTransition("Attack").WhenTrue("isAttack").WithDuration(0.1f);
    a.AddTransition("Idle", "Locomotion").WhenTrue("isRunning").WithDuration(0.15f);
    a.AddTransition("Locomotion", "Idle").WhenFalse("isRunning").WithDuration(0.2f);
    for (const char* ground : {"Idle", "Locomotion"})
        a.AddTransition(ground, "Jump").WhenTrue("isInAir").WhenFalse("isGrounded").WithDuration(0.08f);
    // Landing needs both flags to have changed, as take-off did. A short hop can land straight
    // from Jump; a longer one plays Jump out and waits in InAir.
    a.AddTransition("Jump", "Land").WhenTrue("isGrounded").WhenFalse("isInAir").WithDuration(0.05f);
    a.AddTransition("Jump", "InAir").WithExitTime(1).WithDuration(0.15f);
    // No transition leads from PowerJump to Land, so even an early touchdown passes through InAir
    // first.
    a.AddTransition("PowerJump", "InAir").WithExitTime(1).WithDuration(0.1f);
    a.AddTransition("InAir", "Land").WhenTrue("isGrounded").WhenFalse("isInAir").WithDuration(0.05f);
    // A running player leaves the landing at once; one who stands still lets it play to the end
    // and then goes idle.
    a.AddTransition("Land", "Locomotion").WhenTrue("isRunning").WithDuration(0.1f);
    a.AddTransition("Land", "Idle").WithExitTime(1).WithDuration(0.1f);
    for (const char* flag : {"isFalling", "isWinJumping"}) {
        // The third letter tells the two flags apart: "isFalling" has 'F' there and gives "Fall",
        // "isWinJumping" has 'W' and gives "WinJump". Another flag in the list would also be taken
        // for WinJump.
        const char* from = flag[2] == 'F' ? "Fall" : "WinJump";
        // Once the flag clears, the character goes back to InAir if it is still off the ground and
        // to Land if it is down. While neither flag is set the state stays.
        a.AddTransition(from, "InAir").WhenFalse(flag).WhenTrue("isInAir").WithDuration(0.15f);
        a.AddTransition(from, "Land").WhenFalse(flag).WhenTrue("isGrounded").WithDuration(0.1f);
    }
    // Either flag starts a hit, so both have to be clear before it ends; otherwise the any-state
    // transitions would start it again at once.
    a.AddTransition("Hit", "Idle").WhenFalse("isHitting").WhenFalse("isHittingHard").WithDuration(0.15f);
    a.AddTransition("Attack", "Idle").WhenFalse("isAttack").WithDuration(0.15f);
}

// How one character model differs from the other: tints over the shared materials
// (empty: the material's own colour) and a few boxes of its own.
struct CharacterLook {
    const char* name;
    // Skin covers both arms and the head, shirt the body, trousers both legs.
    std::optional<Color> skin, shirt, trousers;
    bool longHair = false;
};

// Gives null when the part has no child named "Box" or the box has no renderer, and Tint then
// leaves the part alone.
MeshRenderer* BoxOf(GameObject* part) {
    GameObject* box = part->FindChild("Box");
    return box ? box->GetComponent<MeshRenderer>() : nullptr;
}

// The colour is set on this one renderer, not on the material. CityMaterials are shared, so
// recolouring the material would change the other model too.
void Tint(GameObject* part, const std::optional<Color>& color) {
    if (MeshRenderer* r = BoxOf(part); r && color) r->instanceColor = *color;
}

// A boxy 1.8 m figure whose root stands at the feet, facing +Z. Both models share the
// joints, so one outfit fits either.
GameObject* BuildModel(World& world, GameObject* parent, const CharacterLook& look) {
    GameObject* model = world.CreateObject(look.name, parent);
    auto* animator = model->AddComponent<Animator>();
    AddAnimationParameters(*animator);
    const CityMaterials& m = CityMaterials::Shared();
    auto* poser = model->AddComponent<BlockyPoser>();
    poser->animator = animator;
    // The joint is at the hip, 0.8 up, and the box hangs from it by half its length, so it spans 0
    // to 0.8 and the foot rests at the root's height.
    GameObject* legL = Part(world, "LegL", model, {-0.12f, 0.8f, 0}, {0.2f, 0.8f, 0.24f}, {0, -0.4f, 0}, m.trousers);
    GameObject* legR = Part(world, "LegR", model, {0.12f, 0.8f, 0}, {0.2f, 0.8f, 0.24f}, {0, -0.4f, 0}, m.trousers);
    // The body spans 0.8 to 1.44: it starts where the legs end, and the head, from 1.42, sinks
    // slightly into it so that no gap shows at the neck.
    GameObject* body = Part(world, "Body", model, {0, 1.12f, 0}, {0.48f, 0.64f, 0.28f}, {0, 0, 0}, m.shirt);
    // Arms pivot at the shoulder. Their inner side is at 0.33 - 0.08 = 0.25, just clear of the
    // body's 0.24, so a swinging arm does not cut into it.
    GameObject* armL = Part(world, "ArmL", model, {-0.33f, 1.42f, 0}, {0.16f, 0.62f, 0.2f}, {0, -0.31f, 0}, m.skin);
    GameObject* armR = Part(world, "ArmR", model, {0.33f, 1.42f, 0}, {0.16f, 0.62f, 0.2f}, {0, -0.31f, 0}, m.skin);
    GameObject* head = Part(world, "Head", model, {0, 1.6f, 0}, {0.36f, 0.36f, 0.36f}, {0, 0, 0}, m.skin);
    for (GameObject* leg : {legL, legR}) Tint(leg, look.trousers);
    Tint(body, look.shirt);
    for (GameObject* skin : {armL, armR, head}) Tint(skin, look.skin);
    // The poser gets the joints rather than the boxes, so limbs turn about the hip and shoulder
    // and not about their own middle.
    poser->legL = &legL->transform();
    poser->legR = &legR->transform();
    poser->body = &body->transform();
    poser->armL = &armL->transform();
    poser->armR = &armR->transform();
    poser->head = &head->transform();
    // Eyes on the +Z face say which way the character looks.
    for (float side : {-1.0f, 1.0f})
        AddBox(world, side < 0 ? "EyeL" : "EyeR", head, {side * 0.08f, 0.04f, 0.18f}, {0.06f, 0.07f, 0.02f}, m.eyes)
            ->castShadows = false;
    if (look.longHair) {
        // Both hair boxes hang on the head and turn with it. The back one reaches from 0.21 above
        // the head's centre to 0.33 below, and at z -0.175 it stays behind the body's back at
        // -0.14.
        const Color hair(0.18f, 0.1f, 0.08f);
        for (auto [name, centre, size] : {std::tuple{"HairTop", Vec3(0, 0.19f, -0.02f), Vec3(0.38f, 0.05f, 0.38f)},
                                          std::tuple{"HairBack", Vec3(0, -0.06f, -0.2f), Vec3(0.38f, 0.54f, 0.05f)}}) {
            // The hair borrows the trousers' shared material and gets its colour from the
            // renderer, so it needs no material of its own.
            MeshRenderer* r = AddBox(world, name, head, centre, size, m.trousers);
            r->instanceColor = hair;
            r->castShadows = false;
        }
    }
    return model;
}

}  // namespace

// An empty look leaves every part in the colours of the shared materials.
GameObject* BuildBlockyModel(World& world, GameObject* parent) {
    return BuildModel(world, parent, CharacterLook{"Blocky", {}, {}, {}, false});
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
    // With lifetimes up to 0.7 s, about 60 * 0.7 = 42 sparks are alive at most.
    sparks->rateOverTime = 60;
    sparks->radius = 0.25f;
    sparks->angle = 20;
    // Sparks stay where they were emitted while the player rises, which is what draws a trail; in
    // local space they would travel along with the player.
    sparks->simulationSpace = ParticleSimulationSpace::World;
    trail->SetActive(false);  // shown only while a power jump lasts
    return trail;
}

// Streaks of wind around the player for the special mode, stopped until it starts.
void BuildWind(World& world, GameObject* player) {
    GameObject* wind = Child(world, "Wind", player, {0, 0.9f, 0});
    auto* sfx = wind->AddComponent<PlayerSFX>();
    // Pointers to the three fields let the loop fill them by index; the loop's count has to match
    // this list.
    Ref<ParticleSystem>* slots[] = {&sfx->windParticleEffect0, &sfx->windParticleEffect1, &sfx->windParticleEffect2};
    for (int i = 0; i < 3; ++i) {
        // The emitters sit at -0.5, 0 and 0.5 around the wind object's 0.9, so at 0.4, 0.9 and 1.4
        // above the feet, covering the whole figure.
        GameObject* g = Child(world, ("Wind" + std::to_string(i)).c_str(), wind, {0, 0.5f * static_cast<float>(i - 1), 0});
        g->transform().SetLocalEulerAngles({-90, 0, 0});  // streaming upwards past the falling player
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->startLifetime = FloatRange{0.3f, 0.6f};
        ps->startSpeed = FloatRange{6, 10};
        ps->startSize = FloatRange{0.03f, 0.06f};
        ps->startColor = ColorRange(Color(1, 1, 1, 0.7f), Color(0.8f, 0.9f, 1, 0.4f));
        ps->rateOverTime = 40;
        ps->radius = 0.8f;
        ps->angle = 5;
        ps->playOnAwake = false;
        *slots[i] = ps;
    }
}

// The position counts from the anchor in canvas units, and the layout sums below take it as the
// element's centre. For the right-hand corner x is therefore negative.
GameObject* UiElement(World& world, const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* g = world.CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return g;
}

}  // namespace

// Both models are built up front under the same parent, so changing character means switching
// objects on and off, not building again.
CharacterModels BuildCharacterModels(World& world, GameObject* parent) {
    CharacterModels models;
    models.model1 = BuildBlockyModel(world, parent);
    models.model2 = BuildModel(
        world, parent,
        CharacterLook{"Nova", Color(0.62f, 0.43f, 0.32f), Color(0.56f, 0.3f, 0.86f), Color(0.12f, 0.5f, 0.52f), true});
    models.model2->SetActive(false);  // model 1 until a choice says otherwise
    return models;
}

// Every layer except two. With its own layer included, the ground test could hit the player's own
// capsule and report ground in mid-air; Ignore Raycast holds volumes such as the pet stands'
// triggers.
uint32_t PlayerGroundMask() {
    return ~(Layers::Mask(kPlayerLayer) | Layers::Mask(Layers::kIgnoreRaycast));
}

GameObject* BuildPlayer(World& world, const Vec3& position) {
    // The layer is named only if no layer has that name yet, so building a second player does not
    // register it again.
    if (Layers::NameToLayer("Player") < 0) Layers::SetName(kPlayerLayer, "Player");
    World::ConstructionScope scope(world);

    GameObject* player = world.CreateObject("Player");
    player->tag = "Player";
    player->layer = kPlayerLayer;
    player->transform().SetPosition(position);

    auto* cc = player->AddComponent<CharacterController>();
    cc->height = kHeight;
    cc->radius = kRadius;
    // Half the height up, which puts the capsule's bottom at the root, where the models have their
    // feet.
    cc->center = Vec3(0, kHeight / 2, 0);
    cc->slopeLimit = 45;
    cc->stepOffset = 0.3f;
    cc->skinWidth = 0.08f;
    auto* voice = player->AddComponent<AudioSource>();
    voice->playOnAwake = false;
    auto* sounds = player->AddComponent<PlayerAudio>();
    sounds->playerAudioSource = voice;
    // Sound is optional: in a world without an audio system the player is built with no clips.
    if (AudioSystem* audio = world.GetSystem<AudioSystem>()) {
        AudioClips& clips = audio->clips();
        sounds->jumpSound = clips.Find("Jump");
        sounds->landingSound = clips.Find("Landing");
        sounds->winJumpSound = clips.Find("WinJump");
        // Only footsteps that are found go into the list, so a missing file shortens it rather
        // than leaving an empty entry.
        for (const char* step : {"Footstep1", "Footstep2", "Footstep3", "Footstep4"})
            if (auto clip = clips.Find(step)) sounds->footstepSounds.push_back(clip);
    }

    // The feet rest a skin width above the ground; the test capsule reaches 0.15 below them.
    GameObject* check1 = Child(world, "GroundCheck1", player, {0, 0.3f, 0});
    GameObject* check2 = Child(world, "GroundCheck2", player, {0, 0.05f, 0});

    GameObject* characters = world.CreateObject("Characters", player);
    characters->AddComponent<PlayerAnimator>();
    BuildCharacterModels(world, characters);
    // The outfit is given the characters object only after both models hang under it, with the
    // joints they share.
    BuildOutfit(world, player, characters);
    BuildJumpTrail(world, player);
    BuildWind(world, player);

    auto* controller = player->AddComponent<PlayerController>();
    controller->groundCheckPoint1 = &check1->transform();
    controller->groundCheckPoint2 = &check2->transform();
    controller->groundMask = PlayerGroundMask();

    // The manager is not a child of the player; BuildMobileControls finds it by type.
    world.CreateObject("PlayerInput")->AddComponent<PlayerInputManager>();
    return player;
}

// Both the canvas and the input manager are checked before anything is created, so a failed call
// leaves no half-built controls behind.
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
    // The scaling is copied from the HUD so that a drag is measured in the same units as the
    // controls on every screen size.
    dragCanvas->scaleMode = hud->scaleMode;
    dragCanvas->referenceResolution = hud->referenceResolution;
    dragCanvas->matchWidthOrHeight = hud->matchWidthOrHeight;
    dragCanvas->sortOrder = hud->sortOrder - 1;
    GameObject* drag = world.CreateObject("DragArea", dragRoot);
    drag->AddComponent<RectTransform>()->Stretch();
    // The image draws nothing but gives the area something for pointers to hit.
    drag->AddComponent<Image>()->color = Color::Clear();
    auto* field = drag->AddComponent<TouchField>();

    // Bottom corners of the safe area, thumb-sized on every screen: the stick on the left,
    // the jump button on the right with the zoom slider standing above it, clear of it
    // and of the settings button in the top corner even on a landscape phone.
    GameObject* stickObj = UiElement(world, "Joystick", canvasObject, layout::kBottomLeft, {210, 210}, {320, 320});
    auto* stickImage = stickObj->AddComponent<Image>();
    stickImage->color = Color(1, 1, 1, 0.25f);
    MakeRound(*stickImage);
    auto* stick = stickObj->AddComponent<Joystick>();
    GameObject* handle = UiElement(world, "Handle", stickObj, layout::kCentre, {0, 0}, {140, 140});
    auto* handleImage = handle->AddComponent<Image>();
    handleImage->color = Color(1, 1, 1, 0.6f);
    // The handle lets touches through to the stick below it, which carries the Joystick component.
    // The button's label and the slider's knob do the same.
    handleImage->raycastTarget = false;
    MakeRound(*handleImage);
    stick->handle = handle->GetComponent<RectTransform>();

    // The button spans 190 - 120 = 70 to 310 from both edges of the corner. The slider's place is
    // worked out from these two values, so it follows when they change.
    constexpr float kJumpSize = 240, kJumpCentre = 190;
    GameObject* jumpObj =
        UiElement(world, "JumpButton", canvasObject, layout::kBottomRight, {-kJumpCentre, kJumpCentre}, {kJumpSize, kJumpSize});
    auto* jumpImage = jumpObj->AddComponent<Image>();
    jumpImage->color = Color(0.2f, 0.75f, 1, 0.8f);
    MakeRound(*jumpImage);
    auto* jump = jumpObj->AddComponent<Button>();
    GameObject* label = UiElement(world, "Text", jumpObj, layout::kCentre, {0, 0}, {kJumpSize, kJumpSize});
    auto* text = label->AddComponent<Text>();
    text->text = "JUMP";
    text->fontSize = 48;
    text->bold = true;
    text->raycastTarget = false;

    // The knob (80 units) travels the slider's 300: from 40 above the button to 40 below the top.
    constexpr float kKnob = 80, kSliderLength = 300;
    // 190 + 120 + 20 + 40 = 370. At the lowest setting the knob's edge is then at 330, still 20
    // above the button's top at 310. The slider itself is centred at 370 + 150 = 520 and ends at
    // 670.
    const float sliderBottom = kJumpCentre + kJumpSize / 2 + 20 + kKnob / 2;
    GameObject* sliderObj = UiElement(world, "ZoomSlider", canvasObject, layout::kBottomRight,
                                      {-kJumpCentre, sliderBottom + kSliderLength / 2}, {56, kSliderLength});
    sliderObj->AddComponent<Image>()->color = Color(1, 1, 1, 0.25f);
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->direction = SliderDirection::BottomToTop;
    GameObject* sliderHandle = UiElement(world, "Handle", sliderObj, {0.5f, 0}, {0, 0}, {kKnob, kKnob});
    auto* knob = sliderHandle->AddComponent<Image>();
    knob->raycastTarget = false;
    MakeRound(*knob);
    slider->handleRect = sliderHandle->GetComponent<RectTransform>();
    // Only a phone shows it; the input manager does so when it sets the range.
    sliderObj->SetActive(false);

    // All four controls are handed over before SetupMobileInterface runs below, since that call is
    // what binds them.
    input->leftJoystick = stick;
    input->jumpButton = jump;
    input->zoomSlider = slider;
    input->touchField = field;
    // Built after the manager woke: it shows and binds them now.
    if (input->isAwake()) input->SetupMobileInterface();
}

}  // namespace sky::content
