/*
 * Builds the pets out of primitive shapes and wires them to the player. A PetKind's colours become
 * a Look of materials and its shape selects one of the building functions; PetModelTemplate binds
 * the two into a template that can be run repeatedly. BuildPlayerPets runs that template once per
 * kind and also hands it to the pet's controller, so further models can be made from it. The
 * building functions work in the model's local space, with the body's centre at the origin and +Z
 * as the front.
 */
#include "content/PetBuilder.h"

#include <memory>

#include "content/Templates.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"

namespace sky::content {
namespace {

using Mat = std::shared_ptr<Material>;

// Makes a new material on each call, so recolouring one kind's material does not touch another
// kind.
Mat Lit(const std::string& name, const Color& c) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColor(c);
    return m;
}

// Copying a Look copies shared pointers, so the copies still paint with the same materials. The
// member order matters because Looks are filled by position.
struct Look {
    Mat body, accent, dark, white;
};

// Returns the renderer so that callers can tilt the part after placing it.
MeshRenderer* Box(World& w, const char* name, GameObject* parent, Vec3 at, Vec3 size, const Mat& m) {
    MeshRenderer* r = AddBox(w, name, parent, at, size, m);
    r->castShadows = false;
    return r;
}

MeshRenderer* Ball(World& w, const char* name, GameObject* parent, Vec3 at, Vec3 size, const Mat& m) {
    auto* r = MeshRenderer::CreatePrimitive(w, PrimitiveType::Sphere, name, parent);
    r->transform().SetLocalPosition(at);
    r->transform().SetLocalScale(size);
    r->SetSharedMaterial(m);
    r->castShadows = false;
    return r;
}

// Two eyes on the front face of a head whose front is at z.
void Eyes(World& w, GameObject* g, float x, float y, float z, const Look& l, float size = 0.045f) {
    // The plates are 0.02 thick and centred on z, so z should lie just beyond the face. The cat's
    // head ends at 0.24 + 0.11 = 0.35; with z at 0.355 its eyes span 0.345 to 0.365, sunk in at
    // the back and standing out 0.015.
    Box(w, "EyeL", g, {-x, y, z}, {size, size, 0.02f}, l.dark);
    Box(w, "EyeR", g, {x, y, z}, {size, size, 0.02f}, l.dark);
}

// The y is the middle of the leg, not its foot. For the cat, -0.14 with a height of 0.1 spans
// -0.19 to -0.09, which runs 0.02 into the body whose underside is at -0.11.
void Legs(World& w, GameObject* g, float x, float z, float y, float h, const Mat& m) {
    // The names must keep the order of the loops below: front before back, and left before right
    // within each pair.
    const char* names[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    int i = 0;
    for (float sz : {1.0f, -1.0f})
        for (float sx : {-1.0f, 1.0f}) Box(w, names[i++], g, {sx * x, y, sz * z}, {0.07f, h, 0.07f}, m);
}

void Cat(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.26f, 0.22f, 0.4f}, l.body);
    Box(w, "Head", g, {0, 0.14f, 0.24f}, {0.26f, 0.24f, 0.22f}, l.body);
    Box(w, "EarL", g, {-0.08f, 0.3f, 0.24f}, {0.07f, 0.09f, 0.05f}, l.accent);
    Box(w, "EarR", g, {0.08f, 0.3f, 0.24f}, {0.07f, 0.09f, 0.05f}, l.accent);
    Eyes(w, g, 0.06f, 0.17f, 0.355f, l);
    Box(w, "Nose", g, {0, 0.11f, 0.36f}, {0.04f, 0.03f, 0.02f}, l.accent);
    auto* tail = Box(w, "Tail", g, {0, 0.14f, -0.26f}, {0.05f, 0.05f, 0.26f}, l.accent);
    // The tilt turns the tail about its own middle, so a new angle moves both ends and may pull
    // the tail off the body unless its position is adjusted too.
    tail->transform().SetLocalEulerAngles({-40, 0, 0});
    Legs(w, g, 0.08f, 0.13f, -0.14f, 0.1f, l.body);
}

void Dog(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.3f, 0.24f, 0.44f}, l.body);
    Box(w, "Head", g, {0, 0.16f, 0.26f}, {0.26f, 0.26f, 0.24f}, l.body);
    // The muzzle is a chain of overlapping boxes: the head ends at 0.38, the snout spans 0.37 to
    // 0.47 and the nose 0.465 to 0.485. Moving one means moving those in front of it.
    Box(w, "Snout", g, {0, 0.1f, 0.42f}, {0.13f, 0.1f, 0.1f}, l.white);
    Box(w, "Nose", g, {0, 0.14f, 0.475f}, {0.05f, 0.04f, 0.02f}, l.dark);
    Box(w, "EarL", g, {-0.15f, 0.16f, 0.25f}, {0.05f, 0.18f, 0.12f}, l.accent);
    Box(w, "EarR", g, {0.15f, 0.16f, 0.25f}, {0.05f, 0.18f, 0.12f}, l.accent);
    Eyes(w, g, 0.06f, 0.21f, 0.385f, l);
    auto* tail = Box(w, "Tail", g, {0, 0.16f, -0.25f}, {0.05f, 0.18f, 0.05f}, l.accent);
    tail->transform().SetLocalEulerAngles({-30, 0, 0});
    Legs(w, g, 0.1f, 0.15f, -0.16f, 0.12f, l.accent);
}

void Chick(World& w, GameObject* g, const Look& l) {
    Ball(w, "Body", g, {0, 0, 0}, {0.34f, 0.32f, 0.34f}, l.body);
    Ball(w, "Head", g, {0, 0.2f, 0.06f}, {0.22f, 0.22f, 0.22f}, l.body);
    Box(w, "Beak", g, {0, 0.18f, 0.19f}, {0.07f, 0.05f, 0.08f}, l.accent);
    Eyes(w, g, 0.05f, 0.23f, 0.165f, l, 0.035f);
    Box(w, "WingL", g, {-0.18f, 0.02f, -0.02f}, {0.04f, 0.14f, 0.18f}, l.accent);
    Box(w, "WingR", g, {0.18f, 0.02f, -0.02f}, {0.04f, 0.14f, 0.18f}, l.accent);
    Box(w, "Tuft", g, {0, 0.33f, 0.05f}, {0.03f, 0.06f, 0.06f}, l.accent);
}

void Bunny(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.28f, 0.26f, 0.32f}, l.body);
    Box(w, "Head", g, {0, 0.2f, 0.14f}, {0.22f, 0.22f, 0.2f}, l.body);
    Box(w, "EarL", g, {-0.06f, 0.42f, 0.12f}, {0.06f, 0.24f, 0.04f}, l.body);
    Box(w, "EarR", g, {0.06f, 0.42f, 0.12f}, {0.06f, 0.24f, 0.04f}, l.body);
    // The inner ear is centred at 0.142 so that it spans 0.137 to 0.147. The ear's front is at
    // 0.14, and the remaining 0.007 keeps the two surfaces from flickering.
    Box(w, "EarInL", g, {-0.06f, 0.42f, 0.142f}, {0.03f, 0.18f, 0.01f}, l.accent);
    Box(w, "EarInR", g, {0.06f, 0.42f, 0.142f}, {0.03f, 0.18f, 0.01f}, l.accent);
    Eyes(w, g, 0.05f, 0.23f, 0.245f, l, 0.04f);
    Box(w, "Nose", g, {0, 0.18f, 0.25f}, {0.04f, 0.03f, 0.02f}, l.accent);
    Ball(w, "Tail", g, {0, 0.02f, -0.18f}, {0.1f, 0.1f, 0.1f}, l.white);
}

void Pig(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.34f, 0.28f, 0.44f}, l.body);
    Box(w, "Head", g, {0, 0.06f, 0.28f}, {0.28f, 0.26f, 0.16f}, l.body);
    // Neither Box nor Ball makes a cylinder, so the steps they share, such as turning shadows off,
    // are repeated here.
    auto* snout = MeshRenderer::CreatePrimitive(w, PrimitiveType::Cylinder, "Snout", g);
    snout->transform().SetLocalPosition({0, 0.03f, 0.37f});
    snout->transform().SetLocalEulerAngles({90, 0, 0});
    // The scale applies to the axes before the quarter turn: the snout is 0.12 wide, the 0.02
    // becomes its depth along z and the 0.09 its height.
    snout->transform().SetLocalScale({0.12f, 0.02f, 0.09f});
    snout->SetSharedMaterial(l.accent);
    snout->castShadows = false;
    Box(w, "EarL", g, {-0.1f, 0.21f, 0.26f}, {0.08f, 0.06f, 0.06f}, l.accent);
    Box(w, "EarR", g, {0.1f, 0.21f, 0.26f}, {0.08f, 0.06f, 0.06f}, l.accent);
    Eyes(w, g, 0.07f, 0.12f, 0.365f, l, 0.035f);
    Legs(w, g, 0.11f, 0.15f, -0.17f, 0.08f, l.accent);
}

void Frog(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.38f, 0.18f, 0.34f}, l.body);
    Box(w, "Belly", g, {0, -0.05f, 0.1f}, {0.3f, 0.08f, 0.16f}, l.accent);
    Box(w, "Head", g, {0, 0.1f, 0.08f}, {0.32f, 0.08f, 0.2f}, l.body);
    // The sign picks the side, -1 for left. The frog places its own pupils instead of calling Eyes
    // because they sit on raised eyeballs.
    for (float s : {-1.0f, 1.0f}) {
        Ball(w, s < 0 ? "EyeBallL" : "EyeBallR", g, {s * 0.1f, 0.17f, 0.12f}, {0.11f, 0.11f, 0.11f}, l.white);
        Box(w, s < 0 ? "EyeL" : "EyeR", g, {s * 0.1f, 0.18f, 0.175f}, {0.04f, 0.05f, 0.01f}, l.dark);
        Box(w, s < 0 ? "LegL" : "LegR", g, {s * 0.21f, -0.07f, -0.08f}, {0.08f, 0.06f, 0.2f}, l.body);
    }
    Box(w, "Mouth", g, {0, 0.05f, 0.185f}, {0.22f, 0.015f, 0.01f}, l.dark);
}

void Panda(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.34f, 0.3f, 0.34f}, l.body);
    Box(w, "Belt", g, {0, 0.06f, 0}, {0.35f, 0.08f, 0.35f}, l.accent);
    Box(w, "Head", g, {0, 0.24f, 0.1f}, {0.3f, 0.26f, 0.26f}, l.body);
    Box(w, "EarL", g, {-0.12f, 0.39f, 0.08f}, {0.08f, 0.08f, 0.05f}, l.accent);
    Box(w, "EarR", g, {0.12f, 0.39f, 0.08f}, {0.08f, 0.08f, 0.05f}, l.accent);
    Box(w, "PatchL", g, {-0.07f, 0.25f, 0.232f}, {0.08f, 0.07f, 0.01f}, l.accent);
    Box(w, "PatchR", g, {0.07f, 0.25f, 0.232f}, {0.08f, 0.07f, 0.01f}, l.accent);
    // Eyes paints with the `dark` member, so a changed Look puts white there; dark eyes would
    // vanish on the dark patches. The patches end at 0.237 and the eyes at 0.25, so the eyes lie
    // in front.
    Eyes(w, g, 0.07f, 0.255f, 0.24f, Look{l.body, l.accent, l.white, l.white}, 0.025f);
    Box(w, "Nose", g, {0, 0.19f, 0.235f}, {0.05f, 0.035f, 0.01f}, l.accent);
    Legs(w, g, 0.11f, 0.1f, -0.17f, 0.1f, l.accent);
}

void Fox(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.26f, 0.2f, 0.42f}, l.body);
    Box(w, "Head", g, {0, 0.14f, 0.25f}, {0.24f, 0.2f, 0.2f}, l.body);
    Box(w, "Snout", g, {0, 0.1f, 0.39f}, {0.1f, 0.08f, 0.1f}, l.white);
    Box(w, "Nose", g, {0, 0.13f, 0.445f}, {0.035f, 0.03f, 0.015f}, l.dark);
    Box(w, "EarL", g, {-0.08f, 0.29f, 0.24f}, {0.07f, 0.12f, 0.04f}, l.body);
    Box(w, "EarR", g, {0.08f, 0.29f, 0.24f}, {0.07f, 0.12f, 0.04f}, l.body);
    Eyes(w, g, 0.06f, 0.17f, 0.355f, l, 0.04f);
    auto* tail = Box(w, "Tail", g, {0, 0.08f, -0.32f}, {0.13f, 0.13f, 0.3f}, l.body);
    tail->transform().SetLocalEulerAngles({-20, 0, 0});
    // The tip is a child of the model and not of the tail, so it does not follow the tail's tilt.
    // Change the two together.
    Box(w, "TailTip", g, {0, 0.14f, -0.47f}, {0.1f, 0.1f, 0.08f}, l.white);
    Legs(w, g, 0.08f, 0.14f, -0.13f, 0.1f, l.accent);
}

void Dragon(World& w, GameObject* g, const Look& l) {
    Box(w, "Body", g, {0, 0, 0}, {0.3f, 0.26f, 0.42f}, l.body);
    Box(w, "Belly", g, {0, -0.06f, 0.05f}, {0.22f, 0.12f, 0.3f}, l.accent);
    Box(w, "Head", g, {0, 0.2f, 0.28f}, {0.24f, 0.22f, 0.26f}, l.body);
    Box(w, "Jaw", g, {0, 0.13f, 0.43f}, {0.16f, 0.08f, 0.1f}, l.body);
    Box(w, "HornL", g, {-0.07f, 0.36f, 0.22f}, {0.04f, 0.1f, 0.04f}, l.white);
    Box(w, "HornR", g, {0.07f, 0.36f, 0.22f}, {0.04f, 0.1f, 0.04f}, l.white);
    // The accent takes the place of `dark`, giving the dragon coloured eyes.
    Eyes(w, g, 0.07f, 0.25f, 0.415f, Look{l.body, l.accent, l.accent, l.white}, 0.05f);
    for (float s : {-1.0f, 1.0f}) {
        auto* wing = Box(w, s < 0 ? "WingL" : "WingR", g, {s * 0.3f, 0.16f, -0.02f}, {0.36f, 0.03f, 0.26f}, l.accent);
        // Multiplying by the side mirrors the tilt, -20 degrees on the left and 20 on the right.
        wing->transform().SetLocalEulerAngles({0, 0, s * 20});
    }
    auto* tail = Box(w, "Tail", g, {0, 0.02f, -0.32f}, {0.1f, 0.1f, 0.28f}, l.body);
    tail->transform().SetLocalEulerAngles({15, 0, 0});
}

using ShapeBuilder = void (*)(World&, GameObject*, const Look&);

// Without a default label, compilers can warn when a new shape has no case. A value outside the
// enum falls through to the cat, so the result is never null.
ShapeBuilder BuilderOf(PetShape shape) {
    switch (shape) {
        case PetShape::Cat: return Cat;
        case PetShape::Dog: return Dog;
        case PetShape::Chick: return Chick;
        case PetShape::Bunny: return Bunny;
        case PetShape::Pig: return Pig;
        case PetShape::Frog: return Frog;
        case PetShape::Panda: return Panda;
        case PetShape::Fox: return Fox;
        case PetShape::Dragon: return Dragon;
    }
    return Cat;
}

}  // namespace

const std::vector<PetKind>& DefaultPetKinds() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The fractions in the prices order pets inside a tier: 2, 2.5 and 2.9 all round down to 2. No
    // entry gives `fly`, which therefore stays true.
    static const std::vector<PetKind> kinds = {
        {"Cat", PetShape::Cat, 2, 2, 1, Color(0.95f, 0.6f, 0.25f), Color(0.75f, 0.4f, 0.15f)},
        {"Dog", PetShape::Dog, 3, 2.5f, 1, Color(0.7f, 0.5f, 0.32f), Color(0.42f, 0.28f, 0.18f)},
        {"Chick", PetShape::Chick, 5, 2.9f, 2, Color(1.0f, 0.9f, 0.25f), Color(1.0f, 0.55f, 0.1f)},
        {"Bunny", PetShape::Bunny, 8, 10, 2, Color(0.96f, 0.96f, 0.98f), Color(1.0f, 0.6f, 0.7f)},
        {"Pig", PetShape::Pig, 12, 10.5f, 3, Color(1.0f, 0.7f, 0.75f), Color(0.9f, 0.5f, 0.58f)},
        {"Frog", PetShape::Frog, 15, 10.9f, 3, Color(0.35f, 0.8f, 0.3f), Color(0.85f, 0.95f, 0.5f)},
        {"Panda", PetShape::Panda, 20, 40, 4, Color(0.97f, 0.97f, 0.97f), Color(0.12f, 0.12f, 0.14f)},
        {"Fox", PetShape::Fox, 28, 40.5f, 4, Color(1.0f, 0.45f, 0.1f), Color(0.25f, 0.15f, 0.1f)},
        {"Dragon", PetShape::Dragon, 45, 40.9f, 5, Color(0.55f, 0.3f, 0.9f), Color(0.3f, 0.9f, 0.7f)},
    };
    return kinds;
}

// Written by hand, so it must be changed along with the rounded-down prices above.
std::vector<int> DefaultPetTiers() { return {2, 10, 40}; }

Template PetModelTemplate(const PetKind& kind) {
    // The last two materials start out null and are filled in before the Look is captured, because
    // the building functions use them.
    Look look{Lit("Pet" + kind.name, kind.body), Lit("Pet" + kind.name + "Accent", kind.accent), nullptr, nullptr};
    look.dark = Material::Create(ShaderKind::Unlit, "PetEyes");
    look.dark->SetColor(Color(0.06f, 0.06f, 0.08f));
    look.white = Lit("PetWhite", Color(0.98f, 0.97f, 0.95f));
    ShapeBuilder build = BuilderOf(kind.shape);
    // Captures by copy, so the template holds on to its materials and does not depend on `kind`
    // after this call. Models made from one template share those materials.
    return [look, build](World& world, GameObject* parent) {
        GameObject* model = world.CreateObject("Model", parent);
        build(world, model, look);
        return model;
    };
}

// Returns null without a player. An empty list still yields a manager, with no pets under it.
PetManager* BuildPlayerPets(World& world, GameObject* player, const std::vector<PetKind>& kinds) {
    if (!player) return nullptr;
    World::ConstructionScope scope(world);
    GameObject* pets = world.CreateObject("Pets", player);
    auto* manager = pets->AddComponent<PetManager>();
    for (const PetKind& kind : kinds) {
        GameObject* root = world.CreateObject(kind.name, pets);
        // A starting place beside, above and behind the player, in the player's local space.
        root->transform().SetLocalPosition(Vec3(1, 1, -1));
        auto* animator = root->AddComponent<Animator>();
        animator->AddBool("Fly", kind.fly);
        auto* pet = root->AddComponent<PetController>();
        pet->playerTransform = &player->transform();
        pet->animator = animator;
        pet->petName = kind.name;
        pet->petMultiplier = kind.multiplier;
        pet->petPrice = kind.price;
        pet->petRarity = kind.rarity;
        pet->fly = kind.fly;
        pet->petImage = "pet_" + kind.name;
        pet->petImageColor = kind.body;
        pet->petModel = PetModelTemplate(kind);
        // Runs the same template the controller keeps, so the pet has a model from the start.
        world.Instantiate(pet->petModel, root);
        GameObject* labelObj = world.CreateObject("Label", root);
        labelObj->transform().SetLocalPosition(Vec3(0, 0.62f, 0));
        auto* label = labelObj->AddComponent<TextLabel3D>();
        label->fontSize = 0.22f;
        label->color = Color(1, 0.9f, 0.3f);
        // The label's text is not set here; the controller receives the label itself.
        pet->petMultiplierText = label;
        // Hidden last, once its parts and references are in place.
        root->SetActive(false);
    }
    return manager;
}

}  // namespace sky::content
