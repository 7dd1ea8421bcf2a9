/*
 * Turns layout data into scene objects and reads them back. The builders hang scaled primitives
 * under a root object that callers place or search by name, and give them materials and, where
 * something must be solid, a static collider. The two queries work on finished objects:
 * DrawnBounds merges the boxes of the meshes under a root, and BuildingsNearest sorts the towers
 * by distance.
 */
#include "content/Templates.h"

#include <algorithm>

#include "content/Colliders.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace sky::content {

// Only alpha below 1 turns on transparency: 0.55 gives a see-through material, exactly 1 stays
// opaque.
std::shared_ptr<Material> ColourMaterial(const Color& c, const char* name, ShaderKind shader) {
    auto m = Material::Create(shader, name);
    m->SetColor(c);
    if (c.a < 1) m->SetTransparent(true);
    return m;
}

Bounds DrawnBounds(GameObject& root) {
    bool any = false;
    Bounds all(root.transform().position(), Vec3(0));
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh) continue;
        // The first mesh replaces the starting box instead of growing it; otherwise the root's
        // position would be counted in even where nothing is drawn.
        if (!any) all = r->bounds();
        else all.Encapsulate(r->bounds());
        any = true;
    }
    return all;
}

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
    // Raised by half its height because the cube is centred: a 40 high lot fills 0 to 40 above the
    // root.
    auto* body = AddBox(world, "Body", root, Vec3(0, lot.size.y * 0.5f, 0), lot.size, m.Facade(lot.style));
    body->instanceColor = lot.color;
    AddStaticCollider(&body->gameObject(), Vec3(1));
    // The cap overhangs a little and sits a few centimetres proud, so the roof reads
    // as a ledge and never fights the body's top face.
    const float cap = 0.5f;
    // For a 40 high lot the centre lies at 39.8, so the cap spans 39.55 to 40.05 and sticks out
    // 0.25 on each side.
    auto* roof = AddBox(world, "Roof", root, Vec3(0, lot.size.y - cap * 0.5f + 0.05f, 0),
                        Vec3(lot.size.x + 0.5f, cap, lot.size.z + 0.5f), m.roof);
    roof->instanceColor = Color::Lerp(lot.color, Color(0.3f, 0.3f, 0.32f), 0.65f);
    roof->castShadows = false;
    return root;
}

std::vector<GameObject*> BuildingsNearest(World& world, const Vec3& from) {
    GameObject* buildings = world.Find("City/Buildings", true);
    if (!buildings) return {};
    // Sorts a copy, so the order of the children in the scene stays as it was.
    std::vector<GameObject*> near(buildings->children().begin(), buildings->children().end());
    auto distance = [&](GameObject* g) {
        Vec3 d = g->transform().position() - from;
        // Squared distance is enough for ordering and spares the root. Towers equally far away
        // come in no fixed order.
        return d.x * d.x + d.z * d.z;
    };
    std::sort(near.begin(), near.end(), [&](GameObject* a, GameObject* b) { return distance(a) < distance(b); });
    return near;
}

GameObject* BuildTree(World& world, GameObject* parent) {
    const CityMaterials& m = CityMaterials::Shared();
    GameObject* root = world.CreateObject("Tree", parent);
    auto* trunk = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, "Trunk", root);
    trunk->transform().SetLocalPosition(Vec3(0, 1.2f, 0));
    // With a cylinder two units tall, as the collider below assumes, the trunk is 2.4 high and
    // stands on the root's ground level.
    trunk->transform().SetLocalScale(Vec3(0.35f, 1.2f, 0.35f));
    trunk->SetSharedMaterial(m.trunk);
    auto* crown = MeshRenderer::CreatePrimitive(world, PrimitiveType::Sphere, "Crown", root);
    crown->transform().SetLocalPosition(Vec3(0, 3.4f, 0));
    crown->transform().SetLocalScale(Vec3(2.8f, 2.6f, 2.8f));
    crown->SetSharedMaterial(m.leaves);
    // Only the trunk is solid; the crown gets no collider.
    AddStaticCollider(&trunk->gameObject(), Vec3(1, 2, 1));
    return root;
}

}  // namespace sky::content
