/*
 * Checks how the camera's height and place drive the sky: the exposure of a sky material, the
 * camera's background colour and the choice of sky by ground zone. The fixture builds a world with
 * one tagged camera; a test adds the component it is about, moves the camera, steps the world and
 * then reads the material, the camera or the render settings. The step between moving and reading
 * is needed because the components do their work inside the world's frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/BackgroundColorChanger.h"
#include "ambience/SkyHeight.h"
#include "ambience/SkyboxController.h"
#include "ambience/SkyboxExposureChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

class SkyTest : public ::testing::Test {
protected:
    // The tests hand no camera to the components they add, so a tagged one has to stand in the
    // world before those components run.
    SkyTest() {
        GameObject* cam = tw->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        tw.Step();
    }
    void CameraAt(const Vec3& p) { camera->transform().SetPosition(p); }
    // The cube is scaled about its centre, so the ground reaches half of size to each side: size
    // 200 at z 130 covers z 30 to 230.
    GameObject* Ground(const char* name, const Vec3& at, float size) {
        auto* r = MeshRenderer::CreatePrimitive(tw.world(), PrimitiveType::Cube, name);
        r->transform().SetPosition(at);
        r->transform().SetLocalScale(Vec3(size, 1, size));
        return &r->gameObject();
    }
    static std::shared_ptr<Material> Sky(const char* name) {
        auto m = Material::Create(ShaderKind::Sky, name);
        m->SetFloat("_Exposure", 1);
        return m;
    }

    TestWorld tw;
    Camera* camera = nullptr;
};

TEST_F(SkyTest, ExposureAndBackgroundColourFollowTheCamerasHeight) {
    auto sky = Sky("Sky");
    auto* exposure = tw->CreateObject("Exposure")->AddComponent<SkyboxExposureChanger>();
    exposure->skyboxMaterial = sky;
    auto* colour = tw->CreateObject("Background")->AddComponent<BackgroundColorChanger>();
    // Read from the component's own default before any step, so the expected colours follow that
    // default instead of repeating it.
    const Color blue = colour->groundColor;
    struct Case {
        float height, exposure, share;  // share of the way from sky blue to black
    };
    // The share is height / 1000 held between 0 and 1, and the exposure is 1 plus that share: 250
    // gives 0.25 and 1.25. The rows at -50 and 2000 check that both ends are clamped.
    const Case cases[] = {{-50, 1, 0}, {0, 1, 0}, {250, 1.25f, 0.25f}, {500, 1.5f, 0.5f}, {1000, 2, 1}, {2000, 2, 1}};
    for (const Case& c : cases) {
        CameraAt(Vec3(0, c.height, 0));
        tw.Step();
        EXPECT_NEAR(sky->GetFloat("_Exposure"), c.exposure, 1e-5) << c.height;
        const Color bg = camera->backgroundColor;
        EXPECT_NEAR(bg.r, blue.r * (1 - c.share), 1e-5) << c.height;
        EXPECT_NEAR(bg.g, blue.g * (1 - c.share), 1e-5) << c.height;
        EXPECT_NEAR(bg.b, blue.b * (1 - c.share), 1e-5) << c.height;
        EXPECT_FLOAT_EQ(bg.a, 1);
    }
}

TEST_F(SkyTest, EqualStartAndEndHeightsStepInsteadOfDividingByZero) {
    struct Case {
        float height, expected;
    };
    // With both heights at 100 a plain division is 0 / 0 at height 100 and infinite elsewhere. The
    // result has to be a step instead: 0 below the height, 1 from the height itself on.
    const Case cases[] = {{99.9f, 0}, {100, 1}, {500, 1}, {-1, 0}};
    for (const Case& c : cases) {
        const float t = SkyHeightFraction(c.height, 100, 100);
        EXPECT_FALSE(std::isnan(t));
        EXPECT_EQ(t, c.expected) << c.height;
    }
    auto* colour = tw->CreateObject("Background")->AddComponent<BackgroundColorChanger>();
    colour->startHeight = colour->endHeight = 300;
    // Exactly on the shared height, the 0 / 0 case, now through the component. The fraction is 1
    // there, so the colour is fully black and red is 0.
    CameraAt(Vec3(0, 300, 0));
    tw.Step();
    EXPECT_FALSE(std::isnan(camera->backgroundColor.r));
    EXPECT_FLOAT_EQ(camera->backgroundColor.r, 0);
}

TEST_F(SkyTest, TheZoneUnderTheCameraPicksTheSkyAndTheFirstListedWinsWhereTheyOverlap) {
    auto north = Sky("North"), south = Sky("South");
    auto* zones = tw->CreateObject("Sky")->AddComponent<SkyboxController>();
    zones->zoneBuffer = 50;
    // The four numbers are the lowest and highest exposure, then the heights they belong to. South
    // goes from 1 to 3 over 0 to 100, so at height 50 it gives 2, while North's range would give
    // 1.05.
    zones->skyboxZones.push_back({"North", Ground("NorthGround", Vec3(0, 0, 130), 200), north, 1, 2, 0, 1000});
    zones->skyboxZones.push_back({"South", Ground("SouthGround", Vec3(0, 0, -130), 200), south, 1, 3, 0, 100});
    tw.Step();
    CameraAt(Vec3(0, 50, 0));  // both grounds end 30 from here: inside both buffers
    tw.Step();
    ASSERT_NE(zones->current(), nullptr);
    EXPECT_EQ(zones->current()->zoneName, "North");
    EXPECT_EQ(RenderSettings::Of(tw.world())->skybox, north);
    // Inside the southern ground, which covers z -230 to -30, and 230 away from the northern edge,
    // far beyond the buffer of 50. Being listed first no longer helps North.
    CameraAt(Vec3(0, 50, -200));
    tw.Step();
    EXPECT_EQ(zones->current()->zoneName, "South");
    EXPECT_EQ(RenderSettings::Of(tw.world())->skybox, south);
    EXPECT_NEAR(south->GetFloat("_Exposure"), 2, 1e-5) << "its own heights: halfway to 100";
    CameraAt(Vec3(5000, 50, 0));  // over no zone: the sky stays
    tw.Step();
    EXPECT_EQ(zones->current()->zoneName, "South");
}

TEST_F(SkyTest, AZoneWithoutItsGroundOrSkyIsReportedAndSwitchesTheControllerOff) {
    auto* zones = tw->CreateObject("Sky")->AddComponent<SkyboxController>();
    // The sky is set and only the ground is null, so a single missing reference is enough. The
    // check happens during the step, after the list has been filled.
    zones->skyboxZones.push_back({"Broken", nullptr, Sky("S"), 1, 2, 0, 1000});
    tw.Step();
    EXPECT_TRUE(tw.log().Contains("SkyboxController: Missing references in zone Broken"));
    EXPECT_FALSE(zones->enabled());
}

}  // namespace
}  // namespace sky::test
