/*
 * Checks who owns a material's values when renderers share it, and how properties, render queue
 * and version behave. Renderers start out on one shared material; asking one for its own material
 * makes a private copy, and assigning a shared one drops that copy again. The remaining tests work
 * on materials alone, covering defaults per shader, missing properties and change tracking.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

struct TwoRenderers {
    // Declared first because members are initialised in this order and both renderers are created
    // in this world.
    test::TestWorld w;
    std::shared_ptr<Material> shared = Material::Create(ShaderKind::Lit, "Brick");
    MeshRenderer* a = MeshRenderer::CreatePrimitive(w.world(), PrimitiveType::Cube, "A");
    MeshRenderer* b = MeshRenderer::CreatePrimitive(w.world(), PrimitiveType::Cube, "B");
    TwoRenderers() {
        shared->SetColor(Color(0.5f, 0.2f, 0.1f));
        a->SetSharedMaterial(shared);
        b->SetSharedMaterial(shared);
    }
};

TEST(Material, SharedMaterialEditsReachEveryRenderer) {
    TwoRenderers s;
    // Going through sharedMaterial() makes no copy, so the edit lands in the object that both
    // renderers point to.
    s.a->sharedMaterial()->SetColor(Color::Green());
    EXPECT_EQ(s.b->sharedMaterial()->color(), Color::Green());
    EXPECT_EQ(s.b->EffectiveColor(), Color::Green());
    EXPECT_FALSE(s.a->hasInstancedMaterial());
}

TEST(Material, MaterialGivesTheRendererItsOwnCopyOnce) {
    TwoRenderers s;
    // The first call to material() is what makes the copy; merely asking is enough, no edit is
    // needed.
    std::shared_ptr<Material> own = s.a->material();
    ASSERT_NE(own, s.shared);
    EXPECT_EQ(own->name, "Brick (Instance)");
    EXPECT_EQ(own->color(), s.shared->color());  // copied values
    EXPECT_EQ(s.a->material(), own);             // the same copy on later calls
    EXPECT_EQ(s.a->sharedMaterial(), own);       // and the renderer now draws it

    own->SetColor(Color::Red());
    EXPECT_EQ(s.a->EffectiveColor(), Color::Red());
    EXPECT_EQ(s.b->EffectiveColor(), Color(0.5f, 0.2f, 0.1f));
    EXPECT_EQ(s.shared->color(), Color(0.5f, 0.2f, 0.1f));
}

TEST(Material, SettingASharedMaterialDropsTheInstance) {
    TwoRenderers s;
    s.a->material()->SetColor(Color::Red());
    // The red copy is given up here. The next material() call must copy the shared material
    // afresh, so it again returns a different object.
    s.a->SetSharedMaterial(s.shared);
    EXPECT_FALSE(s.a->hasInstancedMaterial());
    EXPECT_NE(s.a->material(), s.shared);  // a fresh copy again
}

TEST(Material, RendererWithoutMaterialDrawsTheDefaultAndCanStillInstance) {
    test::TestWorld w;
    auto* r = MeshRenderer::CreatePrimitive(w.world(), PrimitiveType::Sphere, "S");
    EXPECT_EQ(&r->drawMaterial(), Material::Default().get());
    // With no material assigned, the copy is taken from the default one. Painting the default
    // itself would recolour other renderers that fall back on it, hence the check that it is still
    // white.
    r->material()->SetColor(Color::Yellow());
    EXPECT_EQ(r->EffectiveColor(), Color::Yellow());
    EXPECT_EQ(Material::Default()->color(), Color::White());
}

TEST(Material, InstanceColourOverridesWithoutCopying) {
    TwoRenderers s;
    // The override belongs to one renderer and wins over its material's colour. The other renderer
    // and the shared material are untouched.
    s.a->instanceColor = Color::Red();
    EXPECT_EQ(s.a->EffectiveColor(), Color::Red());
    EXPECT_FALSE(s.a->hasInstancedMaterial());
    EXPECT_EQ(s.b->EffectiveColor(), s.shared->color());
}

TEST(Material, MissingPropertyReadsAsZeroAndWarnsOnce) {
    test::TestWorld w;
    Material m(ShaderKind::Unlit, "Flat");
    EXPECT_FALSE(m.HasProperty("_Glow"));
    EXPECT_EQ(m.GetColor("_Glow"), Color::Clear());
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    // Two reads through different getters give a single warning, so a property read every frame
    // does not flood the log. The text must match the logged message.
    EXPECT_EQ(w.log().Count("нет свойства _Glow"), 1);
    // Writing to an unknown name creates the property.
    m.SetFloat("_Glow", 2.5f);
    EXPECT_TRUE(m.HasProperty("_Glow"));
    EXPECT_EQ(m.GetFloat("_Glow"), 2.5f);
}

TEST(Material, EveryShaderStartsWithTheValuesItsProgramReads) {
    const std::pair<ShaderKind, std::vector<const char*>> cases[] = {
        {ShaderKind::Lit, {"_Color", "_EmissionColor"}},
        {ShaderKind::Unlit, {"_Color"}},
        {ShaderKind::Building, {"_Color", "_WindowColor", "_GlassColor", "_FloorHeight", "_WindowSpacing",
                                "_LitFraction", "_Seed"}},
        {ShaderKind::Sky, {"_Tint", "_GroundColor", "_Exposure"}},
    };
    for (const auto& [kind, props] : cases) {
        Material m(kind);
        // A name absent here would read as zero and log a warning, as the missing property test
        // shows.
        for (const char* p : props) EXPECT_TRUE(m.HasProperty(p)) << ShaderKindName(kind) << " " << p;
    }
    EXPECT_EQ(Material(ShaderKind::Sky).GetFloat("_Exposure"), 1.0f);
}

TEST(Material, ChangingShaderKeepsValuesAndAddsDefaults) {
    Material m(ShaderKind::Lit);
    m.SetColor(Color::Red());
    // _Color exists in both shaders and must keep its red; _WindowColor is not in the Lit list
    // above and has to be filled in by the switch.
    m.SetShader(ShaderKind::Building);
    EXPECT_EQ(m.color(), Color::Red());
    EXPECT_TRUE(m.HasProperty("_WindowColor"));
}

TEST(Material, TransparencyFollowsTheRenderQueue) {
    Material m;
    EXPECT_FALSE(m.transparent());
    m.SetTransparent(true);
    EXPECT_EQ(m.renderQueue(), render_queue::kTransparent);
    EXPECT_TRUE(m.transparent());
    // Transparency is derived from the queue, not stored as a flag: setting 2500 directly turns it
    // off again, so that value still counts as opaque.
    m.SetRenderQueue(2500);
    EXPECT_FALSE(m.transparent());
}

TEST(Material, VersionChangesOnEveryEditAndDiffersBetweenMaterials) {
    Material a, b;
    EXPECT_NE(a.version(), b.version());
    uint64_t v = a.version();
    a.SetFloat("_X", 1);
    EXPECT_NE(a.version(), v);
    Material c = a;
    // A copy has equal values but its own version, so code that remembers just the version cannot
    // take one material for the other.
    EXPECT_NE(c.version(), a.version());
}

}  // namespace
}  // namespace sky
