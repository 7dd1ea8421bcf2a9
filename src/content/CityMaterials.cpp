/*
 * Creates the set of materials that the city objects share, and maps a building style to its
 * facade material. Create fills a new set on each call, while Shared builds one on first use and
 * hands out that same set from then on. Two small helpers cover the plain lit surfaces and the
 * windowed facades; the unlit and sky materials are set up in place.
 */
#include "content/CityMaterials.h"

namespace sky::content {
namespace {
std::shared_ptr<Material> Lit(const char* name, Color c) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColor(c);
    return m;
}

std::shared_ptr<Material> MakeFacade(const char* name, Color window, Color glass, float floorHeight, float spacing,
                                 float litFraction) {
    auto m = Material::Create(ShaderKind::Building, name);
    m->SetColor("_WindowColor", window);
    m->SetColor("_GlassColor", glass);
    m->SetFloat("_FloorHeight", floorHeight);
    m->SetFloat("_WindowSpacing", spacing);
    m->SetFloat("_LitFraction", litFraction);
    return m;
}
}  // namespace

CityMaterials CityMaterials::Create() {
    CityMaterials m;
    m.asphalt = Lit("Asphalt", Color(0.2f, 0.21f, 0.23f));
    m.pavement = Lit("Pavement", Color(0.6f, 0.6f, 0.58f));
    m.plaza = Lit("Plaza", Color(0.68f, 0.64f, 0.58f));
    m.grass = Lit("Grass", Color(0.36f, 0.52f, 0.28f));
    m.markings = Material::Create(ShaderKind::Unlit, "Markings");
    m.markings->SetColor(Color(0.86f, 0.86f, 0.82f));
    m.roof = Lit("Roof", Color(0.36f, 0.36f, 0.38f));
    m.office = MakeFacade("Office", Color(1.0f, 0.88f, 0.6f), Color(0.15f, 0.22f, 0.32f), 3.6f, 2.6f, 0.22f);
    m.residential = MakeFacade("Residential", Color(1.0f, 0.8f, 0.5f), Color(0.2f, 0.24f, 0.3f), 3.0f, 3.4f, 0.28f);
    m.glassTower = MakeFacade("GlassTower", Color(0.85f, 0.95f, 1.0f), Color(0.22f, 0.38f, 0.52f), 3.8f, 1.8f, 0.14f);
    m.skin = Lit("Skin", Color(0.96f, 0.76f, 0.6f));
    m.shirt = Lit("Shirt", Color(0.95f, 0.35f, 0.2f));
    m.trousers = Lit("Trousers", Color(0.2f, 0.3f, 0.6f));
    m.eyes = Material::Create(ShaderKind::Unlit, "Eyes");
    m.eyes->SetColor(Color(0.08f, 0.08f, 0.1f));
    m.trunk = Lit("Trunk", Color(0.42f, 0.3f, 0.2f));
    m.leaves = Lit("Leaves", Color(0.3f, 0.55f, 0.25f));
    m.startPad = Lit("StartPad", Color(0.22f, 0.7f, 0.82f));
    m.startPad->SetColor("_EmissionColor", Color(0.04f, 0.14f, 0.16f));
    m.lampGlass = Material::Create(ShaderKind::Unlit, "LampGlass");
    m.lampGlass->SetColor(Color(1.0f, 0.93f, 0.75f));
    m.sky = Material::Create(ShaderKind::Sky, "Sky");
    m.sky->SetColor("_Tint", Color(0.22f, 0.45f, 0.88f));
    m.sky->SetColor("_GroundColor", Color(0.42f, 0.45f, 0.47f));
    m.sky->SetFloat("_Exposure", 1.0f);
    return m;
}

const CityMaterials& CityMaterials::Shared() {
    // A function-local static is initialised once, even if several threads arrive together. The
    // const covers only the pointers: a material changed through them changes for every user, so
    // take an instance before editing one.
    static const CityMaterials m = Create();
    return m;
}

// Returns a reference to the member itself, so it is valid only while this set lives.
const std::shared_ptr<Material>& CityMaterials::Facade(BuildingStyle style) const {
    switch (style) {
        case BuildingStyle::Residential: return residential;
        case BuildingStyle::GlassTower: return glassTower;
        // With no default case a compiler can warn about a style left out; an unlisted value ends
        // up with the office material.
        case BuildingStyle::Office: break;
    }
    return office;
}

}  // namespace sky::content
