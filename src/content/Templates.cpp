#include "content/Templates.h"

#include "content/Colliders.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace sky::content {
namespace {

// A unit box hanging below its origin, so a limb rotates about its joint.
std::shared_ptr<const Mesh> LimbMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        auto m = Mesh::CreateBox();
        auto v = m->vertices();
        for (auto& p : v) p.y -= 0.5f;
        m->SetVertices(v);
        m->name = "Limb";
        return std::shared_ptr<const Mesh>(std::move(m));
    }();
    return mesh;
}

MeshRenderer* AddLimb(World& world, const char* name, GameObject* parent, const Vec3& joint, const Vec3& size,
                      std::shared_ptr<Material> material) {
    auto* r = AddBox(world, name, parent, joint, size, std::move(material));
    r->mesh = LimbMesh();
    return r;
}

}  // namespace

MeshRenderer* AddBox(World& world, std::string name, GameObject* parent, const Vec3& localPosition, const Vec3& size,
                     std::shared_ptr<Material> material) {
    auto* r = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, std::move(name), parent);
    r->transform().SetLocalPosition(localPosition);
    r->transform().SetLocalScale(size);
    r->SetSharedMaterial(std::move(material));
    return r;
}

GameObject* BuildSkyscraper(World& world, const BuildingLot& lot, const CityMaterials& m, GameObject* parent) {
    GameObject* root = world.CreateObject(lot.name, parent);
    root->transform().SetLocalPosition(lot.base);
    auto* body = AddBox(world, "Body", root, Vec3(0, lot.size.y * 0.5f, 0), lot.size, m.Facade(lot.style));
    body->instanceColor = lot.color;
    AddStaticCollider(&body->gameObject(), Vec3(1));
    // The cap overhangs a little and sits a few centimetres proud, so the roof reads
    // as a ledge and never fights the body's top face.
    const float cap = 0.5f;
    auto* roof = AddBox(world, "Roof", root, Vec3(0, lot.size.y - cap * 0.5f + 0.05f, 0),
                        Vec3(lot.size.x + 0.5f, cap, lot.size.z + 0.5f), m.roof);
    roof->instanceColor = Color::Lerp(lot.color, Color(0.3f, 0.3f, 0.32f), 0.65f);
    roof->castShadows = false;
    return root;
}

GameObject* BuildPlayerPlaceholder(World& world, GameObject* parent) {
    const CityMaterials& m = CityMaterials::Shared();
    GameObject* root = world.CreateObject("Player", parent);
    root->tag = "Player";
    const float legLength = 0.8f, bodyHeight = 0.75f, head = 0.45f;
    AddLimb(world, "LegL", root, Vec3(-0.15f, legLength, 0), Vec3(0.26f, legLength, 0.28f), m.trousers);
    AddLimb(world, "LegR", root, Vec3(0.15f, legLength, 0), Vec3(0.26f, legLength, 0.28f), m.trousers);
    AddBox(world, "Body", root, Vec3(0, legLength + bodyHeight * 0.5f, 0), Vec3(0.6f, bodyHeight, 0.34f), m.shirt);
    const float shoulder = legLength + bodyHeight - 0.05f;
    AddLimb(world, "ArmL", root, Vec3(-0.41f, shoulder, 0), Vec3(0.2f, 0.7f, 0.22f), m.skin);
    AddLimb(world, "ArmR", root, Vec3(0.41f, shoulder, 0), Vec3(0.2f, 0.7f, 0.22f), m.skin);
    auto* h = AddBox(world, "Head", root, Vec3(0, legLength + bodyHeight + head * 0.5f, 0), Vec3(head), m.skin);
    // Eyes on the +Z face say which way the character looks. Sizes are in the head's units.
    for (float side : {-1.0f, 1.0f}) {
        auto* eye = AddBox(world, side < 0 ? "EyeL" : "EyeR", &h->gameObject(), Vec3(side * 0.22f, 0.1f, 0.5f),
                           Vec3(0.16f, 0.2f, 0.04f), m.eyes);
        eye->castShadows = false;
    }
    AddPlayerController(root, 0.4f, kPlayerHeight);
    return root;
}

GameObject* BuildTree(World& world, GameObject* parent) {
    const CityMaterials& m = CityMaterials::Shared();
    GameObject* root = world.CreateObject("Tree", parent);
    auto* trunk = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, "Trunk", root);
    trunk->transform().SetLocalPosition(Vec3(0, 1.2f, 0));
    trunk->transform().SetLocalScale(Vec3(0.35f, 1.2f, 0.35f));
    trunk->SetSharedMaterial(m.trunk);
    auto* crown = MeshRenderer::CreatePrimitive(world, PrimitiveType::Sphere, "Crown", root);
    crown->transform().SetLocalPosition(Vec3(0, 3.4f, 0));
    crown->transform().SetLocalScale(Vec3(2.8f, 2.6f, 2.8f));
    crown->SetSharedMaterial(m.leaves);
    AddStaticCollider(&trunk->gameObject(), Vec3(1, 2, 1));
    return root;
}

}  // namespace sky::content
