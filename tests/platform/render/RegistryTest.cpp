/*
 * Checks that each world's render registry lists just the components that are enabled on active
 * objects, and that scene render settings start afresh with each load. Components enter and leave
 * the lists as they are switched on and off, while destroyed ones are checked after a step. Counts
 * are compared both through live references and by raw list size, so leftover entries would show.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextLabel3D.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Skips references whose target is gone, so comparing its size with the list's own size reveals
// dead slots.
std::vector<MeshRenderer*> Live(const RenderRegistry& r) {
    std::vector<MeshRenderer*> out;
    for (const auto& ref : r.renderers.items())
        if (ref) out.push_back(ref.Get());
    return out;
}

TEST(RenderRegistry, HoldsExactlyTheActiveEnabledRenderers) {
    test::TestWorld w;
    auto* reg = RenderRegistry::Of(w.world());
    ASSERT_NE(reg, nullptr);
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 5; ++i) rs.push_back(MeshRenderer::CreatePrimitive(w.world(), PrimitiveType::Cube, "R"));
    EXPECT_EQ(Live(*reg).size(), 5u);

    rs[1]->SetEnabled(false);
    rs[3]->gameObject().SetActive(false);
    w->Destroy(&rs[0]->gameObject());
    // Lets the destruction take effect. Of five renderers one is disabled, one inactive and one
    // destroyed, which leaves rs[2] and rs[4].
    w.Step();
    auto live = Live(*reg);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(reg->renderers.size(), 2u);  // no stale slots left behind
    // Searched for rather than compared by index, since removal may reorder the list.
    EXPECT_NE(std::find(live.begin(), live.end(), rs[2]), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), rs[4]), live.end());

    // Slots stay consistent after swap removals: disabling and enabling again works.
    rs[4]->SetEnabled(false);
    rs[1]->SetEnabled(true);
    rs[3]->gameObject().SetActive(true);
    rs[4]->SetEnabled(true);
    // rs[1] to rs[4] are on again; only the destroyed rs[0] is missing.
    EXPECT_EQ(Live(*reg).size(), 4u);
    EXPECT_EQ(reg->renderers.size(), 4u);
}

TEST(RenderRegistry, TracksLightsCamerasAndLabels) {
    test::TestWorld w;
    auto* reg = RenderRegistry::Of(w.world());
    GameObject* g = w->CreateObject("Things");
    auto* light = g->AddComponent<Light>();
    g->AddComponent<Camera>();
    g->AddComponent<TextLabel3D>()->text = "Hi";
    EXPECT_EQ(reg->lights.size(), 1u);
    EXPECT_EQ(reg->cameras.size(), 1u);
    EXPECT_EQ(reg->labels.size(), 1u);
    // Disabling one component touches only its own list; deactivating the object below clears the
    // others. No step is needed for either.
    light->SetEnabled(false);
    EXPECT_EQ(reg->lights.size(), 0u);
    g->SetActive(false);
    EXPECT_EQ(reg->cameras.size(), 0u);
    EXPECT_EQ(reg->labels.size(), 0u);
}

TEST(RenderSettings, SceneValuesResetWhenTheSceneReloads) {
    test::TestWorld w;
    auto* rs = RenderSettings::Of(w.world());
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(RenderSettings::Current(), rs);
    w.Load([](World& world) {
        auto* s = RenderSettings::Of(world);
        s->fog = true;
        s->skybox = Material::Create(ShaderKind::Sky, "Sky");
        s->skybox->SetFloat("_Exposure", 0.4f);
    });
    // The values set while the scene was being built are still there, so the reset comes before
    // the builder runs, not after it.
    EXPECT_TRUE(rs->fog);
    EXPECT_EQ(rs->skybox->GetFloat("_Exposure"), 0.4f);
    w.Load([](World&) {});
    // The pointer from before both loads is still used: the settings object stays and only its
    // values are reset.
    EXPECT_FALSE(rs->fog);
    EXPECT_EQ(rs->skybox, nullptr);
}

}  // namespace
}  // namespace sky
