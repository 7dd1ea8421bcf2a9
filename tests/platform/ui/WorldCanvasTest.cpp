// A canvas in world space: laid out in its own units, placed in the world by its
// transform, and no part of the screen's overlay or its pointers.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"

namespace sky::test {
namespace {

struct WorldSign {
    UiTestScene s;
    GameObject* sign = nullptr;
    Canvas* canvas = nullptr;
    Image* panel = nullptr;
    Button* button = nullptr;

    // A 400 x 200 unit sign at (10, 5, 20), 0.02 m per unit, pivot in its middle,
    // with a full panel and a button in its lower left quarter.
    WorldSign() {
        sign = s.w->CreateObject("Sign");
        sign->transform().SetPosition(Vec3(10, 5, 20));
        sign->transform().SetLocalScale(Vec3(0.02f));
        sign->AddComponent<RectTransform>()->sizeDelta = {400, 200};
        canvas = sign->AddComponent<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        panel = s.Element("Panel", sign, Vec2(0), Vec2(0))->AddComponent<Image>();
        panel->GetComponent<RectTransform>()->Stretch();
        button = s.ButtonAt("Button", sign, {-100, -50}, {200, 100});
        s.w.Step();
    }
};

TEST(WorldCanvas, IsNeitherDrawnOverTheScreenNorHitByPointers) {
    WorldSign t;
    int clicks = 0;
    t.button->onClick.AddListener([&] { ++clicks; });
    std::vector<UIDrawItem> items;
    t.s.ui().BuildDrawList(items);
    for (const UIDrawItem& item : items)
        EXPECT_NE(item.graphic.Get(), t.panel) << "a world sign in the screen's draw list";
    for (Canvas* c : t.s.ui().canvasesInOrder()) EXPECT_NE(c, t.canvas);
    // Every screen point: nothing of the sign under any of them.
    for (float x = 10; x < 1080; x += 70)
        for (float y = 10; y < 1920; y += 70) ASSERT_EQ(t.s.ui().Raycast({x, y}), nullptr) << x << ", " << y;
    t.s.Click({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST(WorldCanvas, LaysOutInItsOwnUnitsFromItsPivot) {
    WorldSign t;
    std::vector<Canvas*> world;
    t.s.ui().WorldCanvases(world);
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0], t.canvas);
    EXPECT_EQ(t.canvas->canvasSize(), Vec2(400, 200));
    std::vector<UIDrawItem> items;
    t.s.ui().BuildWorldDrawList(*t.canvas, items);
    ASSERT_EQ(items.size(), 2u);  // the panel, then the button's image
    EXPECT_EQ(items[0].graphic.Get(), t.panel);
    EXPECT_EQ(items[0].rect.min(), Vec2(-200, -100));
    EXPECT_EQ(items[0].rect.max(), Vec2(200, 100));
    EXPECT_EQ(items[1].rect.min(), Vec2(-200, -100));
    EXPECT_EQ(items[1].rect.max(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(items[1].pixelScale, 1);
    // Layout queries agree: a child's rect is in the sign's units.
    EXPECT_FLOAT_EQ(t.button->GetComponent<RectTransform>()->rect().width, 200);
    // Hidden with its object, like any sign.
    t.sign->SetActive(false);
    t.s.ui().WorldCanvases(world);
    EXPECT_TRUE(world.empty());
}

TEST(WorldCanvas, FacesTheViewOrKeepsItsOwnAxes) {
    WorldSign t;
    // Seen by a view turned 90 degrees about y: canvas x runs along the view's right.
    const Quat view = math::Euler(0, 90, 0);
    const Vec3 right = view * Vec3(1, 0, 0);
    const Vec3 corner = t.canvas->CanvasToWorld({200, 100}, view);
    const Vec3 expected = Vec3(10, 5, 20) + right * 4.0f + Vec3(0, 2, 0);
    EXPECT_NEAR(corner.x, expected.x, 1e-4f);
    EXPECT_NEAR(corner.y, expected.y, 1e-4f);
    EXPECT_NEAR(corner.z, expected.z, 1e-4f);
    EXPECT_EQ(t.canvas->CanvasToWorld(Vec2(0), view), Vec3(10, 5, 20));
    // Not turned to the view: the object's own right.
    t.canvas->faceCamera = false;
    const Vec3 fixed = t.canvas->CanvasToWorld({200, 0}, view);
    EXPECT_NEAR(fixed.x, 14, 1e-4f);
    EXPECT_NEAR(fixed.z, 20, 1e-4f);
}

}  // namespace
}  // namespace sky::test
