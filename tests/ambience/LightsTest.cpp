/*
 * Tests the boss spotlight and its beam cone, the barrier removed on the boss's death, the
 * blinking lamp and the developer tool. The fixture builds a small world with a boss in it, and
 * the tests change components directly, step the world and read the result. Time moves only
 * through Step and Advance, so frame counts are exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/CreativeModeTool.h"
#include "ambience/DeleteObject.h"
#include "ambience/LightFollow.h"
#include "ambience/LightsFlashing.h"
#include "bots/BotHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

class LightsTest : public ::testing::Test {
protected:
    // The 0.1 s step is what the blink test's frame counts rest on. The world is not stepped here,
    // so a test can still set the boss's fields before its first frame.
    LightsTest() : tw(0.1) {
        boss = tw->CreateObject("FlyingBoss");
        boss->transform().SetPosition(Vec3(0, 10, 20));
        health = boss->AddComponent<BotHealth>();
    }
    LightFollow* Spotlight() {
        GameObject* g = tw->CreateObject("Spotlight");
        auto* light = g->AddComponent<Light>();
        light->type = LightType::Spot;
        light->spotAngle = 30;
        light->range = 20;
        auto* follow = g->AddComponent<LightFollow>();
        follow->targetTransform = &boss->transform();
        // One step lets the follower set up its light and beam, which the tests read straight
        // after this call.
        tw.Step();
        return follow;
    }
    // Vertex 0 is the apex on the axis, so vertex 1 is the first on the rim; its distance from the
    // z axis is the radius.
    static float RimRadius(const Mesh& m) { return glm::length(Vec2(m.vertices()[1].x, m.vertices()[1].y)); }

    TestWorld tw;
    GameObject* boss = nullptr;
    BotHealth* health = nullptr;
};

TEST_F(LightsTest, TheConeHasAnApexAndATwentyFourSidedRimAtTheLightsRange) {
    auto cone = LightFollow::BuildCone(60, 10);
    // One apex and 24 rim vertices make 25, with one triangle per side.
    ASSERT_EQ(cone->vertices().size(), 25u);
    EXPECT_EQ(cone->triangleCount(), 24u);
    EXPECT_EQ(cone->vertices()[0], Vec3(0));
    // The angle is the full opening, so half of it counts: 10 * tan(30°) is about 5.77.
    EXPECT_NEAR(RimRadius(*cone), 10 * std::tan(30 * math::kDeg2Rad), 1e-4);
    EXPECT_FLOAT_EQ(cone->vertices()[5].z, 10);
    const auto& t = cone->triangles();
    EXPECT_EQ(t[t.size() - 2], 1u) << "the last side closes on the first rim vertex";
    EXPECT_EQ(t[t.size() - 1], 24u);
    // Its front faces out: a side's normal points away from the axis.
    const Vec3 a = cone->vertices()[t[0]], b = cone->vertices()[t[1]], c = cone->vertices()[t[2]];
    const Vec3 n = glm::cross(b - a, c - a);
    const Vec3 mid = (b + c) * 0.5f;
    // The middle of the rim edge, without its z, points straight away from the axis; a positive
    // dot product means the normal does too.
    EXPECT_GT(glm::dot(n, Vec3(mid.x, mid.y, 0)), 0.0f);
}

TEST_F(LightsTest, TheSpotlightTurnsToTheBossAndRebuildsItsConeWhenTheAngleChanges) {
    LightFollow* follow = Spotlight();
    GameObject* beam = follow->lightBeamMesh.Get();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->name, "LightBeam");
    auto* renderer = beam->GetComponent<MeshRenderer>();
    const int builds = follow->coneBuilds;
    tw.Step(5);
    EXPECT_EQ(follow->coneBuilds, builds) << "nothing changed, nothing rebuilt";
    const float before = RimRadius(*renderer->mesh);
    follow->spotLight->spotAngle = 60;
    tw.Step();
    EXPECT_EQ(follow->coneBuilds, builds + 1);
    // At range 20 the radius grows from 20 * tan(15°), about 5.36, to 20 * tan(30°), about 11.55,
    // a little over twice as much.
    EXPECT_GT(RimRadius(*renderer->mesh), before * 2);
    tw.Advance(5);
    const Vec3 to = glm::normalize(boss->transform().position() - follow->transform().position());
    // A dot product of 0.999 allows an error of about 2.6 degrees.
    EXPECT_GT(glm::dot(follow->transform().forward(), to), 0.999f) << "it looks at the boss";
}

TEST_F(LightsTest, TheBossesDeathPutsTheSpotlightOutAndRemovesTheBarrier) {
    LightFollow* follow = Spotlight();
    GameObject* barrier = tw->CreateObject("Barrier");
    GameObject* sunObject = tw->CreateObject("VictoryLight");
    auto* sun = sunObject->AddComponent<Light>();
    sunObject->SetActive(false);
    auto* remove = barrier->AddComponent<DeleteObject>();
    remove->targetBotHealth = health;
    remove->enableLight = true;
    remove->directionalLight = sun;
    tw.Step();
    // The Ref turns false when the object is destroyed, whereas the raw pointer could no longer be
    // tested.
    Ref<GameObject> barrierRef(barrier);
    health->TakeDamage(1000);
    tw.Step();
    EXPECT_FALSE(follow->botIsAlive);
    EXPECT_FALSE(follow->spotLight->enabled());
    EXPECT_FALSE(follow->lightBeamMesh->activeSelf());
    EXPECT_FALSE(barrierRef);
    EXPECT_TRUE(sunObject->activeSelf());
}

TEST_F(LightsTest, ALightBlinksOnAndOffAndStaysOnWhenStopped) {
    GameObject* g = tw->CreateObject("Lamp");
    auto* light = g->AddComponent<Light>();
    auto* blink = g->AddComponent<LightsFlashing>();
    blink->onTime = 0.3f;
    blink->offTime = 0.2f;
    tw.Step();
    int offFrames = 0, onFrames = 0;
    for (int i = 0; i < 50; ++i) {
        tw.Step();
        (light->enabled() ? onFrames : offFrames)++;
    }
    // 50 steps of 0.1 s are 5 s, or ten cycles of 0.5 s, each with 3 frames on and 2 off.
    EXPECT_EQ(onFrames, 30);
    EXPECT_EQ(offFrames, 20);
    blink->SetOnTime(0);
    // An on time of 0 is raised to the minimum of 0.1 s.
    EXPECT_FLOAT_EQ(blink->onTime, 0.1f);
    blink->StopFlashing();
    tw.Advance(2);
    EXPECT_TRUE(light->enabled());
}

TEST_F(LightsTest, TheDeveloperKeysActOnlyWhenTheToolIsSwitchedOn) {
    // Set before the first step so that the boss starts with 100 health.
    health->maxHealth = 100;
    tw.Step();
    auto* tool = tw->CreateObject("Tool")->AddComponent<CreativeModeTool>();
    tool->isCreativeModeEnabled = false;
    tw.Step();
    tw.script().Tap("i");
    tw.Step(3);
    EXPECT_FLOAT_EQ(health->currentHealth, 100) << "switched off, the key does nothing";
    tool->isCreativeModeEnabled = true;
    tw.script().Tap("i");
    tw.Step(3);
    // 100 less a fifth is 80; after three steps a tap acting more than once would have left less.
    EXPECT_FLOAT_EQ(health->currentHealth, 80) << "a fifth of the boss's health";
}

TEST(CreativeModeToolBuild, AReleaseBuildLeavesTheToolOff) {
    // A bare object without a world is enough, since only the default value is tested, and that
    // depends on NDEBUG.
    CreativeModeTool tool;
#ifdef NDEBUG
    EXPECT_FALSE(tool.isCreativeModeEnabled);
#else
    EXPECT_TRUE(tool.isCreativeModeEnabled);
#endif
}

}  // namespace
}  // namespace sky::test
