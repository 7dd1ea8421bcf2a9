/*
 * Tests how a DrawList turns a world's renderers and lights into instances and batches for one
 * camera. Each test places primitives or lights, calls Build and reads the public results; a batch
 * is a range, first and count, in the shared instance array, with its shader, mesh, transparency
 * and lamp data. Where a test must know which box an instance stands for, it reads the position
 * back from the model matrix. Build has to run again after a change before the results are read.
 */
#include "app/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1280, 720);
        GameObject* g = w->CreateObject("Cam");
        cam = g->AddComponent<Camera>();  // at the origin looking along +Z
    }
    // Boxes given the same m share one material, which lets a test expect them in one batch, and a
    // later edit through m reaches them all.
    MeshRenderer* Box(const Vec3& pos, const std::shared_ptr<Material>& m, PrimitiveType t = PrimitiveType::Cube) {
        auto* r = MeshRenderer::CreatePrimitive(w.world(), t, "Box");
        r->transform().SetPosition(pos);
        r->SetSharedMaterial(m);
        return r;
    }
    void Build() { list.Build(*RenderRegistry::Of(w.world()), *cam, RenderSettings::Of(w.world())); }
    test::TestWorld w;
    Camera* cam = nullptr;
    DrawList list;
};

// Nine objects make three batches: lit cubes, facade cubes and a lit sphere. The sphere shares its
// material with the lit cubes, so the mesh alone keeps it apart.
TEST_F(DrawListTest, BatchesByMeshAndProgramWithPerInstanceColours) {
    auto lit = Material::Create(ShaderKind::Lit);
    auto facade = Material::Create(ShaderKind::Building);
    // Depth and red rise together: box 3 stands at z 13 with red 0.3. One index can then check
    // both the order and that each colour stayed with its own box.
    for (int i = 0; i < 5; ++i) Box({0, 0, 10.0f + i}, lit)->instanceColor = Color(0.1f * i, 0, 0);
    for (int i = 0; i < 3; ++i) Box({2, 0, 20.0f + i}, facade);
    Box({0, 2, 15}, lit, PrimitiveType::Sphere);
    Build();
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.instances.size(), 9u);
    EXPECT_EQ(list.batches[0].shader, ShaderKind::Building);  // facades first: they hide the most
    EXPECT_EQ(list.batches[0].count, 3u);
    size_t reds = 0;
    for (const auto& b : list.batches)
        if (b.mesh == Mesh::Primitive(PrimitiveType::Cube) && b.shader == ShaderKind::Lit) {
            EXPECT_EQ(b.count, 5u);
            // Front to back inside the batch.
            for (uint32_t i = 0; i < b.count; ++i) {
                // The loop index is local to the batch; first turns it into an index in the shared
                // array.
                const InstanceData& d = list.instances[b.first + i];
                // Column 3 of a glm matrix is the translation, here the box's world position.
                EXPECT_FLOAT_EQ(d.model[3].z, 10.0f + static_cast<float>(i));
                EXPECT_FLOAT_EQ(d.color.x, 0.1f * static_cast<float>(i));
                ++reds;
            }
        }
    // Proves the checks inside the loop ran; with no matching batch they would all be skipped and
    // the test would still pass.
    EXPECT_EQ(reds, 5u);
}

TEST_F(DrawListTest, BuildingMaterialValuesReachTheInstances) {
    auto facade = Material::Create(ShaderKind::Building);
    facade->SetColor("_WindowColor", Color(1, 0.5f, 0.25f));
    facade->SetFloat("_LitFraction", 0.4f);
    facade->SetFloat("_FloorHeight", 4.0f);
    Box({0, 0, 10}, facade);
    Build();
    ASSERT_EQ(list.instances.size(), 1u);
    // One vector carries two material values: the window colour in xyz and the lit fraction in w.
    EXPECT_EQ(list.instances[0].params0, Vec4(1, 0.5f, 0.25f, 0.4f));
    EXPECT_FLOAT_EQ(list.instances[0].params2.x, 4.0f);
    facade->SetFloat("_FloorHeight", 3.0f);  // edits show up the next frame
    Build();
    EXPECT_FLOAT_EQ(list.instances[0].params2.x, 3.0f);
}

TEST_F(DrawListTest, TransparentObjectsComeLastFarthestFirst) {
    auto glass = Material::Create(ShaderKind::Lit);
    glass->SetTransparent(true);
    auto solid = Material::Create(ShaderKind::Lit);
    // The glass boxes are added at 8, 30 and 20, which is neither near to far nor far to near, so
    // the expected 30, 20, 8 can only come from sorting.
    Box({0, 0, 8}, glass);
    Box({0, 0, 30}, glass);
    Box({0, 0, 15}, solid);
    Box({0, 0, 20}, glass);
    Build();
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_FALSE(list.batches[0].transparent);
    // Starts beyond any box here, so the first comparison passes and each later one demands a
    // strictly nearer box.
    float last = 1e9f;
    for (size_t i = 1; i < 4; ++i) {
        ASSERT_TRUE(list.batches[i].transparent);
        // The three glass boxes share mesh and material, yet each gets its own batch.
        EXPECT_EQ(list.batches[i].count, 1u);
        float z = list.instances[list.batches[i].first].model[3].z;
        EXPECT_LT(z, last);
        last = z;
    }
}

TEST_F(DrawListTest, ObjectsOutsideTheViewAreCulled) {
    auto m = Material::Create(ShaderKind::Lit);
    Box({0, 0, 10}, m);
    Box({0, 0, -10}, m);     // behind
    Box({500, 0, 10}, m);    // far to the right
    Box({0, 0, 5000}, m);    // beyond the far plane
    // Stands just above the visible box, so nothing but its disabled state can keep it out of the
    // list.
    auto* off = Box({0, 1, 10}, m);
    off->SetEnabled(false);  // disabled renderers are not even considered
    Build();
    EXPECT_EQ(list.instances.size(), 1u);
    // Five boxes give one instance and three culled; the disabled one appears in neither number.
    EXPECT_EQ(list.culled, 3u);
}

// The lamp is 3 units from the first box, within its range of 5, and about 64 from the second.
// Mesh and material are the same, so the lamp alone splits them into two batches.
TEST_F(DrawListTest, OnlyObjectsNearALampPayForLocalLights) {
    auto m = Material::Create(ShaderKind::Lit);
    Box({0, 0, 10}, m);
    Box({40, 0, 60}, m);
    GameObject* lamp = w->CreateObject("Lamp");
    lamp->transform().SetPosition(Vec3(0, 3, 10));
    auto* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 5;
    Build();
    ASSERT_EQ(list.localLights.size(), 1u);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_NE(list.batches[0].localLights, list.batches[1].localLights);
    for (const auto& b : list.batches) {
        float z = list.instances[b.first].model[3].z;
        EXPECT_EQ(b.localLights, z == 10.0f);
    }
}

// Bit i of lightMask stands for localLights[i], so a box reached only by the lamp at index 1 has
// mask 2. The middle box is about 20 units from either lamp, far outside their range of 5.
TEST_F(DrawListTest, EachBatchNamesOnlyTheLampsThatReachIt) {
    auto m = Material::Create(ShaderKind::Lit);
    auto unlit = Material::Create(ShaderKind::Unlit);
    for (float x : {-20.0f, 20.0f}) {
        GameObject* lamp = w->CreateObject("Lamp");
        lamp->transform().SetPosition(Vec3(x, 3, 30));
        auto* l = lamp->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 5;
    }
    Box({-20, 0, 30}, m);
    Box({20, 0, 30}, m);
    Box({0, 0, 30}, m);       // between them, out of both
    // Only 2 units from its lamp, so a mask of 0 here must come from the shader and not from
    // distance.
    Box({20, 1, 30}, unlit);  // unlit programs take no lights
    Build();
    ASSERT_EQ(list.localLights.size(), 2u);
    std::vector<uint8_t> masks;
    for (const auto& b : list.batches) {
        ASSERT_EQ(b.count, 1u);
        // Boxes and lamps are paired by x, so the test does not depend on the order in which the
        // lamps were gathered.
        const float x = list.instances[b.first].model[3].x;
        uint8_t expected = 0;
        if (b.shader != ShaderKind::Unlit)
            for (size_t i = 0; i < list.localLights.size(); ++i)
                if (std::abs(list.localLights[i].position.x - x) < 1) expected = static_cast<uint8_t>(expected | (1u << i));
        EXPECT_EQ(b.lightMask, expected) << "x " << x;
        EXPECT_EQ(b.localLights, expected != 0);
        masks.push_back(b.lightMask);
    }
    // Batch order is not under test, so the masks are sorted first. The two zeros are the middle
    // box and the unlit one.
    std::sort(masks.begin(), masks.end());
    EXPECT_EQ(masks, (std::vector<uint8_t>{0, 0, 1, 2}));
}

TEST_F(DrawListTest, TheSunIsTheSettingsLightOrElseTheBrightestDirectional) {
    // The type is left alone, so the test relies on a new Light being directional. Each light gets
    // its own pitch, which lets the direction tell which one was picked.
    auto make = [&](float intensity, const Vec3& euler) {
        GameObject* g = w->CreateObject("Sun");
        g->transform().SetEulerAngles(euler);
        auto* l = g->AddComponent<Light>();
        l->intensity = intensity;
        return l;
    };
    make(0.5f, {90, 0, 0});
    Light* bright = make(2.0f, {45, 0, 0});
    Build();
    EXPECT_NEAR(glm::distance(list.sunDirection, bright->direction()), 0, 1e-5f);
    // The colour already includes the intensity, so it can exceed 1.
    EXPECT_NEAR(list.sunColor.x, 2.0f, 1e-5f);
    // Dimmer than both others, so it can win only through the settings.
    Light* chosen = make(0.1f, {30, 0, 0});
    RenderSettings::Of(w.world())->sun = chosen;
    Build();
    EXPECT_NEAR(glm::distance(list.sunDirection, chosen->direction()), 0, 1e-5f);
}

}  // namespace
}  // namespace sky
