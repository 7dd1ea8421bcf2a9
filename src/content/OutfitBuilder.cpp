/*
 * Turns a table of coloured boxes into the hidden clothing objects of a character. Catalogue
 * returns categories that hold items, and BuildOutfit walks them, making an object per category
 * and one per item beneath it. An item's boxes go through OutfitMesh, which merges them into a
 * single mesh, while its bone name goes to an OutfitPiece that later places the object. A new item
 * needs only a new table entry, with its boxes measured from the joint it hangs on.
 */
#include "content/OutfitBuilder.h"

#include <string>

#include "content/CityMaterials.h"
#include "content/OutfitPiece.h"
#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace sky::content {
namespace {

// The box centres count from the joint named by `bone`, so giving an item another bone means
// measuring its boxes again. Both pointers refer to string literals, which outlive the table.
struct ItemSpec {
    const char* name;
    const char* bone;
    std::vector<OutfitBox> boxes;
};

struct CategorySpec {
    const char* name;
    std::vector<ItemSpec> items;
};

const Color kBlack(0.08f, 0.08f, 0.1f), kGold(1.0f, 0.8f, 0.2f), kWhite(0.95f, 0.95f, 0.95f);

// Joints of the blocky model (PlayerBuilder.cpp): the head's box is 0.36 m around its
// joint, the body's 0.48 x 0.64 x 0.28 m; +Z is the front.
std::vector<CategorySpec> Catalogue() {
    const Color blue(0.2f, 0.4f, 0.85f), green(0.25f, 0.65f, 0.35f), navy(0.12f, 0.16f, 0.4f);
    const Color brown(0.42f, 0.26f, 0.14f), pink(0.95f, 0.45f, 0.7f), red(0.85f, 0.15f, 0.15f);
    const Color orange(0.95f, 0.55f, 0.1f), cyan(0.3f, 0.85f, 0.95f), yellow(0.98f, 0.85f, 0.3f);
    // Clothes are slightly larger than the part they cover, since faces lying in one plane would
    // flicker. The jacket is 0.32 deep over a 0.28 body, so its front lies at 0.16; the white
    // strip, centred at 0.163 and 0.01 thick, reaches 0.168 and stays visible.
    return {
        {"Top",
         {{"Jacket", "Body", {{{0, 0.02f, 0}, {0.52f, 0.6f, 0.32f}, blue}, {{0, 0.3f, 0.01f}, {0.32f, 0.07f, 0.32f}, navy},
                              {{0, 0, 0.163f}, {0.03f, 0.54f, 0.01f}, kWhite}}},
          {"Hoodie", "Body", {{{0, 0, 0}, {0.52f, 0.64f, 0.32f}, green}, {{0, -0.15f, 0.163f}, {0.28f, 0.14f, 0.01f}, Color(0.15f, 0.45f, 0.25f)},
                              {{0, 0.3f, -0.17f}, {0.36f, 0.14f, 0.08f}, green}}},
          {"Stripes", "Body", {{{0, 0, 0}, {0.5f, 0.62f, 0.3f}, kWhite}, {{0, -0.16f, 0}, {0.51f, 0.07f, 0.31f}, navy},
                               {{0, 0, 0}, {0.51f, 0.07f, 0.31f}, navy}, {{0, 0.16f, 0}, {0.51f, 0.07f, 0.31f}, navy}}}}},
        {"Bottom",
         {{"Belt", "Body", {{{0, -0.28f, 0}, {0.51f, 0.07f, 0.31f}, brown}, {{0, -0.28f, 0.158f}, {0.09f, 0.07f, 0.02f}, kGold}}},
          {"Skirt", "Body", {{{0, -0.38f, 0}, {0.56f, 0.2f, 0.36f}, pink}}}}},
        {"Face",
         {{"Moustache", "Head", {{{0, -0.07f, 0.19f}, {0.2f, 0.04f, 0.02f}, brown}}},
          {"Mask", "Head", {{{0, -0.08f, 0.19f}, {0.32f, 0.14f, 0.02f}, kWhite}}}}},
        {"Eyewear",
         {{"Sunglasses", "Head", {{{0, 0.04f, 0.195f}, {0.34f, 0.08f, 0.02f}, kBlack}, {{-0.185f, 0.05f, 0.07f}, {0.02f, 0.03f, 0.26f}, kBlack},
                                  {{0.185f, 0.05f, 0.07f}, {0.02f, 0.03f, 0.26f}, kBlack}}},
          {"Goggles", "Head", {{{-0.08f, 0.04f, 0.2f}, {0.13f, 0.1f, 0.04f}, cyan}, {{0.08f, 0.04f, 0.2f}, {0.13f, 0.1f, 0.04f}, cyan},
                               {{0, 0.04f, 0}, {0.39f, 0.04f, 0.38f}, kBlack}}}}},
        {"Hair",
         {{"Mohawk", "Head", {{{0, 0.25f, -0.02f}, {0.08f, 0.16f, 0.34f}, green}}},
          {"Bob", "Head", {{{0, 0.2f, -0.01f}, {0.4f, 0.06f, 0.4f}, yellow}, {{0, 0.02f, -0.2f}, {0.4f, 0.34f, 0.05f}, yellow},
                           {{-0.2f, 0.06f, -0.02f}, {0.05f, 0.26f, 0.36f}, yellow}, {{0.2f, 0.06f, -0.02f}, {0.05f, 0.26f, 0.36f}, yellow}}}}},
        {"Bag",
         {{"Backpack", "Body", {{{0, 0.02f, -0.22f}, {0.38f, 0.44f, 0.16f}, orange}, {{0, 0.17f, -0.305f}, {0.34f, 0.12f, 0.01f}, Color(0.8f, 0.4f, 0.05f)}}},
          {"Wings", "Body", {{{-0.27f, 0.1f, -0.18f}, {0.4f, 0.3f, 0.04f}, kWhite}, {{0.27f, 0.1f, -0.18f}, {0.4f, 0.3f, 0.04f}, kWhite}}}}},
        {"Headgear",
         {{"Cap", "Head", {{{0, 0.2f, 0}, {0.4f, 0.1f, 0.4f}, red}, {{0, 0.165f, 0.27f}, {0.38f, 0.03f, 0.16f}, Color(0.65f, 0.1f, 0.1f)}}},
          {"TopHat", "Head", {{{0, 0.195f, 0}, {0.52f, 0.03f, 0.52f}, kBlack}, {{0, 0.37f, 0}, {0.32f, 0.32f, 0.32f}, kBlack},
                              {{0, 0.25f, 0}, {0.33f, 0.05f, 0.33f}, red}}},
          {"Crown", "Head", {{{0, 0.22f, 0}, {0.38f, 0.08f, 0.38f}, kGold}, {{-0.15f, 0.3f, -0.15f}, {0.07f, 0.1f, 0.07f}, kGold},
                             {{0.15f, 0.3f, -0.15f}, {0.07f, 0.1f, 0.07f}, kGold}, {{-0.15f, 0.3f, 0.15f}, {0.07f, 0.1f, 0.07f}, kGold},
                             {{0.15f, 0.3f, 0.15f}, {0.07f, 0.1f, 0.07f}, kGold}}}}},
    };
}

}  // namespace

// The vertex, normal and colour arrays run in parallel, one entry per vertex. An empty box list
// gives a mesh with empty arrays, not null.
std::shared_ptr<Mesh> OutfitMesh(const std::vector<OutfitBox>& boxes) {
    std::vector<Vec3> vertices, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    for (const OutfitBox& b : boxes) {
        auto box = Mesh::CreateBox(b.size);
        // Taken before this box's vertices are appended. A box's own indices start at 0, so if 24
        // vertices are already stored, its index 3 must become 27.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (const Vec3& v : box->vertices()) vertices.push_back(v + b.centre);
        // Boxes are only shifted, never turned or scaled, so their normals stay valid as they are.
        normals.insert(normals.end(), box->normals().begin(), box->normals().end());
        colors.insert(colors.end(), box->vertices().size(), b.color);
        for (uint32_t t : box->triangles()) triangles.push_back(base + t);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Outfit";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

GameObject* BuildOutfit(World& world, GameObject* parent, GameObject* characters) {
    World::ConstructionScope scope(world);
    GameObject* root = world.CreateObject("Outfit", parent);
    const CityMaterials& m = CityMaterials::Shared();
    // The temporary table lives until the loop ends, so the references into it hold throughout.
    for (const CategorySpec& category : Catalogue()) {
        GameObject* c = world.CreateObject(category.name, root);
        for (const ItemSpec& item : category.items) {
            GameObject* g = world.CreateObject(item.name, c);
            auto* r = g->AddComponent<MeshRenderer>();
            r->mesh = OutfitMesh(item.boxes);
            // The material is shared, so an item's colours must come from its mesh and not from
            // changes to the material.
            r->SetSharedMaterial(m.skin);
            r->instanceColor = Color::White();  // the boxes carry their own colours
            r->castShadows = false;
            auto* piece = g->AddComponent<OutfitPiece>();
            // Only the name is stored. OutfitPiece looks the bone up when it follows, so the
            // models need not exist yet.
            piece->bone = item.bone;
            piece->characters = Ref<GameObject>(characters);
            // Only the items are switched off; their category and the root stay active, so
            // activating an item is enough to show it under an active parent.
            g->SetActive(false);
        }
    }
    return root;
}

}  // namespace sky::content
