#include "app/render/ScreenParticleList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UiTestScene.h"

namespace sky {
namespace {

// A 1080 x 1920 screen over a canvas of half that reference: two pixels per canvas unit.
class ScreenParticleListTest : public ::testing::Test {
protected:
    test::UiTestScene s{{1080, 1920}, {540, 960}};
    ScreenParticleList list;

    ParticleSystem* Sparks(GameObject* parent, Vec2 at, float size, int count = 1, float radius = 0) {
        GameObject* g = s.Element("Sparks", parent, at, {10, 10});
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startSpeed = 0;
        ps->startLifetime = 100;
        ps->startSize = size;
        ps->startColor = Color(1, 0.8f, 0.2f, 1);
        ps->shape = ParticleShape::Cone;  // a flat disc on the element's plane
        ps->radius = radius;
        ps->Emit(count);
        return ps;
    }
    void Build() { list.Build(*RenderRegistry::Of(s.w.world())); }
};

TEST_F(ScreenParticleListTest, ParticlesSitOnTheirElementInCanvasUnits) {
    Sparks(nullptr, {100, -50}, 20);
    Build();
    ASSERT_EQ(list.sprites.size(), 1u);
    const ScreenSprite& sp = list.sprites[0];
    // The screen's centre (540, 960) plus (100, -50) canvas units at two pixels each.
    EXPECT_FLOAT_EQ(sp.position.x, 540 + 100 * 2);
    EXPECT_FLOAT_EQ(sp.position.y, 960 - 50 * 2);
    EXPECT_FLOAT_EQ(sp.radius, 20);  // half the size, two pixels a unit
    EXPECT_EQ(sp.color, Color(1, 0.8f, 0.2f, 1));

    // Spread over a disc of 30 units around the element: up to 60 pixels away.
    list.sprites.clear();
    Sparks(nullptr, {0, 0}, 4, 50, 30);
    Build();
    ASSERT_EQ(list.sprites.size(), 51u);
    float farthest = 0;
    for (size_t i = 0; i < list.sprites.size(); ++i) {
        if (list.sprites[i].radius != 4) continue;  // the first system's sprite
        const float d = glm::distance(list.sprites[i].position, Vec2(540, 960));
        EXPECT_LE(d, 60.01f);
        farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, 30.0f);
}

TEST_F(ScreenParticleListTest, HiddenCanvasesAndWorldSystemsGiveNoSprites) {
    GameObject* panel = s.w->CreateObject("Panel", s.canvasObject);
    panel->AddComponent<RectTransform>();
    Canvas* nested = panel->AddComponent<Canvas>();
    Sparks(panel, {0, 0}, 10);
    Sparks(nullptr, {0, 0}, 10);
    GameObject* loose = s.w->CreateObject("WorldSparks");  // no canvas: the 3D pass draws it
    loose->AddComponent<ParticleSystem>()->Emit(1);
    Build();
    EXPECT_EQ(list.sprites.size(), 2u);
    nested->SetEnabled(false);
    Build();
    EXPECT_EQ(list.sprites.size(), 1u);
    s.canvas->SetEnabled(false);
    Build();
    EXPECT_TRUE(list.sprites.empty());
}

TEST_F(ScreenParticleListTest, SpritesFollowTheirCanvasSortOrder) {
    GameObject* top = s.w->CreateObject("Top");
    top->AddComponent<Canvas>()->sortOrder = 5;
    Sparks(top, {0, 0}, 10);
    GameObject* under = s.w->CreateObject("Under");
    under->AddComponent<Canvas>()->sortOrder = -2;
    Sparks(under, {0, 0}, 10);
    Sparks(nullptr, {0, 0}, 10);
    Build();
    ASSERT_EQ(list.sprites.size(), 3u);
    EXPECT_EQ(list.sprites[0].sortOrder, -2);
    EXPECT_EQ(list.sprites[1].sortOrder, 0);
    EXPECT_EQ(list.sprites[2].sortOrder, 5);
}

}  // namespace
}  // namespace sky
