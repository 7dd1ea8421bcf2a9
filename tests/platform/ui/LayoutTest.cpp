/*
 * Checks how canvases scale to the screen, how rects are placed from anchors, pivots, sizes and
 * transforms, and how a vertical list stacks its rows. The canvas and rect tests read their
 * results right after setting the properties, with no world step, so those values have to be
 * worked out on demand. The row test does step the world, since the list places its rows once a
 * frame. Positions grow upwards from the bottom-left corner, and sizes in canvas units times the
 * canvas scale give pixels.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace sky {
namespace {

// A match of 0 takes the ratio of the widths, 1 that of the heights, and values between blend the
// two.
struct ScaleCase {
    Vec2 screen;
    Vec2 reference;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheScreenAgainstTheReference) {
    const auto& c = GetParam();
    test::UiTestScene s(c.screen, c.reference);
    s.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.canvas->scaleFactor(), c.expected, 1e-4);
    // The canvas size is the screen in canvas units: 540 pixels at a scale of 0.5 are 1080 units.
    EXPECT_NEAR(s.canvas->canvasSize().x, c.screen.x / c.expected, 1e-2);
}

// The blend multiplies the width ratio to the power (1 - match) by the height ratio to the power
// match. For 2160 x 1920 the ratios are 2 and 1, so a match of 0.5 gives the square root of 2.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
                         ::testing::Values(ScaleCase{{1080, 1920}, {1080, 1920}, 0, 1},
                                           ScaleCase{{540, 960}, {1080, 1920}, 0, 0.5f},
                                           ScaleCase{{540, 960}, {1080, 1920}, 1, 0.5f},
                                           ScaleCase{{1920, 1080}, {1080, 1920}, 0, 1920.0f / 1080},
                                           ScaleCase{{1920, 1080}, {1080, 1920}, 1, 1080.0f / 1920},
                                           // Half way blends logarithmically: sqrt(1.777 * 0.5625) = 1.
                                           ScaleCase{{1920, 1080}, {1080, 1920}, 0.5f, 1},
                                           ScaleCase{{2160, 1920}, {1080, 1920}, 0.5f, 1.41421356f}));

TEST(CanvasScale, ConstantPixelSizeUsesItsFactor) {
    test::UiTestScene s({800, 600});
    s.canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    s.canvas->constantScaleFactor = 2;
    EXPECT_EQ(s.canvas->scaleFactor(), 2.0f);
    // The reference plays no part in this mode: 800 x 600 pixels divided by 2.
    EXPECT_EQ(s.canvas->canvasSize(), Vec2(400, 300));
}

TEST(CanvasScale, BadReferenceFallsBackToOneWithOneWarning) {
    test::UiTestScene s;
    // A zero width cannot be divided by, so the scale falls back to 1. It is read twice because it
    // is worked out anew while the warning may appear just once.
    s.canvas->referenceResolution = {0, 1920};
    EXPECT_EQ(s.canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(s.canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(s.w.log().Count("Canvas: неверное опорное разрешение 0x1920 или размер экрана 1080x1920 у 'Canvas', беру масштаб 1"), 1);
}

TEST(CanvasScale, BadScreenSizeIsIgnored) {
    test::UiTestScene s;
    // One bad side refuses the whole size, and the last good one stays.
    s.ui().SetScreenSize({0, 100});
    EXPECT_EQ(s.ui().screenSize(), Vec2(1080, 1920));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "UISystem: размер экрана 0x100 пропущен, остаётся 1080x1920"));
}

TEST(RectTransformLayout, AnchorsPivotAndSizeGiveTheScreenRect) {
    test::UiTestScene s({540, 960});  // canvas scale 0.5
    // Anchor and pivot are both at the bottom-left, so the position is the panel's own corner.
    GameObject* panel = s.Element("Panel", nullptr, {100, 200}, {400, 600}, {0, 0}, {0, 0});
    auto* prt = panel->GetComponent<RectTransform>();
    EXPECT_EQ(prt->canvasRect(), UIRect(100, 200, 400, 600));
    EXPECT_EQ(prt->screenRect(), UIRect(50, 100, 200, 300));
    EXPECT_EQ(prt->rect(), UIRect(0, 0, 400, 600));

    // Top-right corner of the panel, pivot at its own top-right, pulled in by 10.
    GameObject* badge = s.Element("Badge", panel, {-10, -10}, {50, 40}, {1, 1}, {1, 1});
    // The panel's top-right corner is (500, 800). Less 10 each way that is (490, 790), and less
    // the badge's size (440, 750).
    EXPECT_EQ(badge->GetComponent<RectTransform>()->canvasRect(), UIRect(440, 750, 50, 40));

    // Stretched with margins.
    GameObject* fill = s.w->CreateObject("Fill", panel);
    auto* frt = fill->AddComponent<RectTransform>();
    // The margins go left, right, bottom, top: x is 100 + 10, y is 200 + 30, the width 400 - 30
    // and the height 600 - 70.
    frt->Stretch(10, 20, 30, 40);
    EXPECT_EQ(frt->canvasRect(), UIRect(110, 230, 370, 530));
    // Stretch has to allow for the pivot: with another one the same margins must give the same
    // rect.
    frt->pivot = {0, 1};
    frt->Stretch(10, 20, 30, 40);
    EXPECT_EQ(frt->canvasRect(), UIRect(110, 230, 370, 530));
}

TEST(RectTransformLayout, ScaleAndRotationComeFromTheTransform) {
    test::UiTestScene s;
    GameObject* g = s.Element("Card", nullptr, {0, 0}, {200, 100});
    auto* rt = g->GetComponent<RectTransform>();
    g->transform().SetLocalScale({2, 0.5f, 1});
    // Scaling is about the pivot at (540, 960): 400 wide starts at 340, 50 high at 935.
    EXPECT_EQ(rt->screenRect(), UIRect(340, 935, 400, 50));
    g->transform().SetLocalScale({1, 1, 1});
    g->transform().SetLocalEulerAngles({0, 0, 90});
    // A turned rect reports the upright box around it, so width and height swap.
    UIRect r = rt->screenRect();
    EXPECT_NEAR(r.x, 490, 1e-3);
    EXPECT_NEAR(r.y, 860, 1e-3);
    EXPECT_NEAR(r.width, 100, 1e-3);
    EXPECT_NEAR(r.height, 200, 1e-3);
    Vec2 c[4];
    // Relative to the pivot, corner 0 goes from (-100, -50) to (50, -100), which is (590, 860) on
    // screen.
    rt->GetScreenCorners(c);
    // Counter-clockwise: the bottom-left corner turns to the bottom-right.
    EXPECT_NEAR(c[0].x, 590, 1e-3);
    EXPECT_NEAR(c[0].y, 860, 1e-3);
}

TEST(RectTransformLayout, SizeWithCurrentAnchorsAndLocalPoints) {
    test::UiTestScene s;
    GameObject* g = s.w->CreateObject("Bar", s.canvasObject);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    // Axis 0 is the width, 1 the height. The anchors alone already span half of 1080, so the call
    // must allow for those 540 to arrive at 600.
    rt->SetSizeWithCurrentAnchors(0, 600);
    rt->SetSizeWithCurrentAnchors(1, 50);
    EXPECT_EQ(rt->size(), Vec2(600, 50));
    Vec2 local;
    ASSERT_TRUE(rt->ScreenPointToLocal({540 + 150, 960}, local));
    EXPECT_EQ(local, Vec2(150, 0));
    EXPECT_EQ(rt->LocalToScreen({-300, -25}), Vec2(240, 935));
    EXPECT_EQ(rt->rootCanvas(), s.canvas);
}

TEST(RectTransformLayout, AnElementWithoutRectTransformFillsItsParent) {
    test::UiTestScene s;
    GameObject* panel = s.Element("Panel", nullptr, {0, 0}, {300, 300});
    GameObject* plain = s.w->CreateObject("Plain", panel);
    GameObject* inner = s.Element("Inner", plain, {0, 0}, {10, 10}, {0, 0}, {0, 0});
    // The panel's corner is (390, 810). Were the plain object skipped in favour of the canvas, the
    // inner one would sit at (0, 0).
    EXPECT_EQ(inner->GetComponent<RectTransform>()->screenRect(), UIRect(390, 810, 10, 10));
}

TEST(RectTransformLayout, ZeroScaleCannotBeHit) {
    test::UiTestScene s;
    GameObject* g = s.Element("Gone", nullptr, {0, 0}, {100, 100});
    g->transform().SetLocalScale({0, 0, 1});
    Vec2 local;
    // A zero scale has no inverse, so no local point exists and the call reports failure.
    EXPECT_FALSE(g->GetComponent<RectTransform>()->ScreenPointToLocal({540, 960}, local));
    EXPECT_FALSE(g->GetComponent<RectTransform>()->ContainsScreenPoint({540, 960}));
}

}  // namespace
// Rows stack from the top; a row moved to the front, a row switched off and a row whose
// rect was replaced are laid out afresh the next frame.
TEST(VerticalLayout, RowsRestackAfterTheyAreReorderedHiddenOrRebuilt) {
    test::UiTestScene s;
    GameObject* list = s.Element("List", nullptr, {0, 0}, {400, 600});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->paddingTop = 10;
    layout->spacing = 5;
    GameObject* a = s.Element("A", list, {0, 0}, {400, 50});
    GameObject* b = s.Element("B", list, {0, 0}, {400, 70});
    GameObject* c = s.Element("C", list, {0, 0}, {400, 30});
    // The rect is looked up on each call because C's is replaced below; a kept pointer would go
    // stale.
    auto y = [](GameObject* g) { return g->GetComponent<RectTransform>()->anchoredPosition.y; };
    s.w.Step();
    // Rows go down from the top, so y is negative: padding 10, then 10 + 50 + 5 = 65, then 65 + 70
    // + 5 = 140.
    EXPECT_EQ(y(a), -10);
    EXPECT_EQ(y(b), -65);
    EXPECT_EQ(y(c), -140);
    c->SetParent(nullptr, false);
    c->SetParent(list, false);  // now last again; move A behind it instead
    a->SetParent(nullptr, false);
    a->SetParent(list, false);
    b->SetActive(false);
    // The order is now B, C, A. With B off, C takes the first place and A follows at 10 + 30 + 5 =
    // 45.
    s.w.Step();
    EXPECT_EQ(y(c), -10);
    EXPECT_EQ(y(a), -45);
    b->SetActive(true);
    s.w->Destroy(c->GetComponent<RectTransform>());
    // A frame runs while C has no rect at all, which the layout has to get through.
    s.w.Step();
    auto* rebuilt = c->AddComponent<RectTransform>();
    rebuilt->sizeDelta = {400, 20};
    s.w.Step();
    // C kept its place among the children, so the order is B, C, A: 10, then 10 + 70 + 5 = 85,
    // then 85 + 20 + 5 = 110.
    EXPECT_EQ(y(b), -10);
    EXPECT_EQ(y(c), -85);
    EXPECT_EQ(y(a), -110);
}

}  // namespace sky
