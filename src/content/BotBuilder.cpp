/*
 * Builds the walking bot and the spawners that put it on the city's streets. BuildGroundBot
 * assembles one bot as a tree: capsule, path agent and behaviour on the root, with the blocky
 * model, outfit, pets, name label and capture anchor below. Each outfit piece hangs its boxes on
 * children named after the model's joints, so clothing can follow the limbs. AddBotSpawner hands
 * BuildGroundBot itself to a spawner as its template, and AddDefaultBots does so for each
 * district. The colour cache is the one thing kept between calls.
 */
#include "content/BotBuilder.h"

#include <memory>

#include "bots/BotAnimator.h"
#include "bots/BotBehavior.h"
#include "bots/BotController.h"
#include "bots/BotDestroy.h"
#include "bots/BotHealth.h"
#include "bots/BotLimbPoser.h"
#include "bots/BotSpawnManager.h"
#include "bots/BotVoice.h"
#include "content/CityLayout.h"
#include "content/PlayerBuilder.h"
#include "content/Templates.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"

namespace sky::content {
namespace {

// Shared by the capsule, its centre and the path agent, so the three stay in step when the bot's
// height changes.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.3f;

// Joint positions of the blocky model, so pieces on joints of their own swing with it.
const Vec3 kLegL(-0.12f, 0.8f, 0), kLegR(0.12f, 0.8f, 0);
const Vec3 kArmL(-0.33f, 1.42f, 0), kArmR(0.33f, 1.42f, 0);
const Vec3 kHead(0, 1.6f, 0);
const Vec3 kBody(0, 1.12f, 0);

// One shared material per colour: a city of bots shares a handful of them.
std::shared_ptr<Material> Paint(const Color& c) {
    // Lives until the program ends and keeps its materials alive with it. The lookup is a linear
    // scan for an exactly equal colour, which suits a short fixed palette; a random colour per bot
    // would grow it without limit. Changing a returned material repaints every piece that shares
    // it.
    static std::vector<std::pair<Color, std::shared_ptr<Material>>> cache;
    for (auto& [colour, m] : cache)
        if (colour == c) return m;
    auto m = Material::Create(ShaderKind::Lit, "BotPiece");
    m->SetColor(c);
    cache.emplace_back(c, m);
    return m;
}

GameObject* Node(World& world, const char* name, GameObject* parent, const Vec3& local = Vec3(0)) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetLocalPosition(local);
    return g;
}

// A piece hung on a joint named like the model's, so the poser moves it with the limb.
void OnJoint(World& world, GameObject* piece, const char* joint, const Vec3& jointAt, const Vec3& boxAt,
             const Vec3& size, const Color& colour) {
    // The joint node stands at the pivot and the box is offset from it, so turning the node swings
    // the box about the hip, shoulder or neck. Trousers hang 0.36 below the hip at 0.8: the centre
    // is at 0.44 and the 0.74 high box spans 0.07 to 0.81.
    GameObject* j = Node(world, joint, piece, jointAt);
    AddBox(world, "Box", j, boxAt, size, Paint(colour))->castShadows = false;
}

// Hangs the same box on the left and right limb. The offset is not mirrored, so its x should stay
// 0; a sideways shift would move both boxes the same way instead of apart.
void Pair(World& world, GameObject* piece, bool legs, const Vec3& boxAt, const Vec3& size, const Color& colour) {
    OnJoint(world, piece, legs ? "LegL" : "ArmL", legs ? kLegL : kArmL, boxAt, size, colour);
    OnJoint(world, piece, legs ? "LegR" : "ArmR", legs ? kLegR : kArmR, boxAt, size, colour);
}

GameObject* Category(World& world, GameObject* parts, const char* name) { return Node(world, name, parts); }

// Lays out Parts, then category, piece, joint and box. Every alternative is built and none is
// hidden here. Pieces that differ only in colour share a name, so within a category they are told
// apart by child order, not by name.
void BuildOutfit(World& world, GameObject* characters) {
    GameObject* parts = Node(world, "Parts", characters);
    const Color tops[] = {{0.2f, 0.45f, 0.9f, 1}, {0.15f, 0.7f, 0.35f, 1}, {0.85f, 0.25f, 0.3f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    GameObject* top = Category(world, parts, "Top");
    for (const Color& c : tops) OnJoint(world, Node(world, "Shirt", top), "Body", kBody, Vec3(0), Vec3(0.5f, 0.66f, 0.3f), c);
    GameObject* bottom = Category(world, parts, "Bottom");
    const Color legs[] = {{0.15f, 0.18f, 0.35f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.55f, 0.4f, 0.25f, 1}};
    for (const Color& c : legs) Pair(world, Node(world, "Trousers", bottom), true, Vec3(0, -0.36f, 0), Vec3(0.22f, 0.74f, 0.26f), c);
    Pair(world, Node(world, "Shorts", bottom), true, Vec3(0, -0.18f, 0), Vec3(0.22f, 0.38f, 0.26f), {0.1f, 0.5f, 0.6f, 1});
    GameObject* shoes = Category(world, parts, "Shoes");
    const Color feet[] = {{0.1f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.8f, 0.2f, 0.2f, 1}};
    for (const Color& c : feet) Pair(world, Node(world, "Shoes", shoes), true, Vec3(0, -0.76f, 0.03f), Vec3(0.22f, 0.1f, 0.3f), c);
    GameObject* glove = Category(world, parts, "Glove");
    const Color hands[] = {{0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}};
    for (const Color& c : hands) Pair(world, Node(world, "Gloves", glove), false, Vec3(0, -0.58f, 0), Vec3(0.18f, 0.12f, 0.22f), c);
    GameObject* bag = Category(world, parts, "Bag");
    // The model faces +z, so the pack sits at negative z. Its box reaches from -0.28 to -0.14 and
    // the shirt's back is at -0.15, so the two overlap by 0.01 and no gap shows.
    OnJoint(world, Node(world, "Backpack", bag), "Body", kBody, Vec3(0, 0.03f, -0.21f), Vec3(0.36f, 0.42f, 0.14f), {0.4f, 0.25f, 0.15f, 1});
    OnJoint(world, Node(world, "Satchel", bag), "Body", kBody, Vec3(0.27f, -0.17f, 0), Vec3(0.08f, 0.22f, 0.26f), {0.2f, 0.2f, 0.25f, 1});
    GameObject* hair = Category(world, parts, "Hair");
    OnJoint(world, Node(world, "Short", hair), "Head", kHead, Vec3(0, 0.2f, -0.01f), Vec3(0.38f, 0.08f, 0.38f), {0.3f, 0.2f, 0.1f, 1});
    OnJoint(world, Node(world, "Long", hair), "Head", kHead, Vec3(0, 0.08f, -0.05f), Vec3(0.4f, 0.34f, 0.32f), {0.3f, 0.2f, 0.1f, 1});
    OnJoint(world, Node(world, "Crest", hair), "Head", kHead, Vec3(0, 0.24f, 0), Vec3(0.08f, 0.14f, 0.34f), {0.3f, 0.2f, 0.1f, 1});
    GameObject* face = Category(world, parts, "Face");
    OnJoint(world, Node(world, "Smile", face), "Head", kHead, Vec3(0, -0.09f, 0.182f), Vec3(0.14f, 0.03f, 0.01f), {0.5f, 0.1f, 0.1f, 1});
    OnJoint(world, Node(world, "Beard", face), "Head", kHead, Vec3(0, -0.13f, 0.17f), Vec3(0.3f, 0.1f, 0.04f), {0.25f, 0.15f, 0.1f, 1});
    GameObject* eyewear = Category(world, parts, "Eyewear");
    OnJoint(world, Node(world, "Shades", eyewear), "Head", kHead, Vec3(0, 0.04f, 0.19f), Vec3(0.3f, 0.08f, 0.02f), {0.05f, 0.05f, 0.05f, 1});
    OnJoint(world, Node(world, "Visor", eyewear), "Head", kHead, Vec3(0, 0.04f, 0.19f), Vec3(0.34f, 0.05f, 0.02f), {0.2f, 0.8f, 1, 1});
}

void BuildPets(World& world, GameObject* root) {
    // The inner call runs first and makes the Bot node, giving the path Bot/Pets under the root.
    // The pets stay outside Characters, so posing the model does not move them.
    GameObject* pets = Node(world, "Pets", Node(world, "Bot", root));
    const Vec3 at[] = {{0.7f, 0.15f, -0.5f}, {-0.7f, 0.15f, -0.5f}, {0.9f, 0.15f, 0.2f}, {-0.9f, 0.15f, 0.2f}};
    const Color colours[] = {{1, 0.6f, 0.2f, 1}, {0.6f, 0.9f, 1, 1}, {0.9f, 0.5f, 0.9f, 1}, {0.5f, 0.9f, 0.4f, 1}};
    // The count must match both arrays above. A pet is a 0.3 cube centred at height 0.15, so it
    // rests on the ground at the bot's feet.
    for (int i = 0; i < 4; ++i) {
        GameObject* pet = Node(world, "Pet", pets, at[i]);
        AddBox(world, "Body", pet, Vec3(0), Vec3(0.3f, 0.3f, 0.3f), Paint(colours[i]))->castShadows = false;
    }
}

// The model's state machine speaks the player's vocabulary; bots add their own words.
void AddBotParameters(Animator& a) {
    // Parameters the model already declares are left alone, so a name is not added twice and an
    // existing value is kept.
    for (const char* b : {"isClashed", "isDead", "isMoving"})
        if (!a.HasParameter(b)) a.AddBool(b, false);
    a.recordParameterWrites = false;  // a crowd of bots writes a lot; nothing reads the log
}

}  // namespace

GameObject* BuildGroundBot(World& world, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* root = world.CreateObject("GroundBot", parent);
    root->tag = "Bot";

    auto* cc = root->AddComponent<CharacterController>();
    cc->height = kHeight;
    cc->radius = kRadius;
    // Half the height up, the capsule spans 0 to 1.8 and the root's origin lies at the feet.
    cc->center = Vec3(0, kHeight / 2, 0);
    auto* agent = root->AddComponent<NavMeshAgent>();
    // Wider than the 0.3 capsule, so paths planned for the agent leave the body 0.1 to spare at
    // walls.
    agent->radius = 0.4f;
    agent->height = kHeight;

    GameObject* characters = Node(world, "Characters", root);
    GameObject* model = BuildBlockyModel(world, characters);
    auto* machine = model->GetComponent<Animator>();
    AddBotParameters(*machine);
    BuildOutfit(world, characters);
    // Placed on the common parent of the model and the outfit, so it can reach the joints of both.
    characters->AddComponent<BotLimbPoser>();
    BuildPets(world, root);

    GameObject* labelObject = Node(world, "NameLabel", root, Vec3(0, 2.15f, 0));
    auto* label = labelObject->AddComponent<TextLabel3D>();
    label->fontSize = 0.28f;
    // The capture camera stands captureYOffset above its anchor: at the feet, so it looks
    // the bot in the eyes.
    GameObject* anchor = Node(world, "CaptureAnchor", root, Vec3(0));

    auto* animator = root->AddComponent<BotAnimator>();
    animator->animator = machine;
    auto* health = root->AddComponent<BotHealth>();
    auto* controller = root->AddComponent<BotController>();
    controller->botNameText = label;
    controller->botAnimator = animator;
    controller->botHealth = health;
    auto* behavior = root->AddComponent<BotBehavior>();
    // Despite the field's name this is the anchor at the feet, not the model's head joint.
    behavior->botHead = &anchor->transform();
    root->AddComponent<BotDestroy>();

    auto* source = root->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // Without an audio system the clip stays unset, and the bot is still built with its source and
    // voice.
    if (AudioSystem* audio = world.GetSystem<AudioSystem>()) source->clip = audio->clips().Find("BotVoice");
    root->AddComponent<BotVoice>()->audioSource = source;
    return root;
}

std::vector<BotDistrict> DefaultBotDistricts() {
    // Street crossings lie half a pitch off the block centres.
    const float p = CityLayout::kPitch, half = CityLayout::kPitch / 2;
    // With p as the pitch, West is at x = -2.5p, z = 0.5p and NorthWest at x = -1.5p, z = 3.5p.
    // The eastern pair mirrors them in x. Keep the odd half: whole multiples of the pitch are
    // block centres, not streets.
    return {
        {"West", Vec3(-2 * p - half, 0, half)},
        {"East", Vec3(2 * p + half, 0, half)},
        {"NorthWest", Vec3(-p - half, 0, 3 * p + half)},
        {"NorthEast", Vec3(p + half, 0, 3 * p + half)},
    };
}

BotSpawnManager* AddBotSpawner(World& world, const BotDistrict& district) {
    GameObject* g = world.CreateObject("BotSpawner " + district.name);
    // The spawner object stays at the origin, so this local position is also the world position.
    // Moving the spawner would carry the spawn point with it.
    GameObject* point = Node(world, "SpawnPoint", g, district.spawnPoint);
    auto* spawner = g->AddComponent<BotSpawnManager>();
    spawner->botPrefab = BuildGroundBot;
    spawner->teleportPoint = &point->transform();
    // The limit is per spawner: the four default districts at 5 each allow up to 20 bots in the
    // city.
    spawner->maxBots = 5;
    spawner->minSpawnInterval = 8;
    spawner->maxSpawnInterval = 20;
    return spawner;
}

void AddDefaultBots(World& world) {
    for (const BotDistrict& d : DefaultBotDistricts()) AddBotSpawner(world, d);
}

}  // namespace sky::content
