/*
 * Checks what the UI system hands to a renderer: which graphics are listed, in what order, and
 * with what geometry and colour. The list tests build a scene, call BuildDrawList and read the
 * items back. The image tests skip the list and ask an Image directly which part of its rect it
 * fills, as a fraction of that rect or as angles for a radial fill.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// Reduces the list to object names, so one comparison covers both the order and the missing items.
// It reads through each item's graphic, which must still exist.
std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.graphic->gameObject().name);
    return out;
}

TEST(DrawList, FollowsCanvasOrderThenHierarchyAndSkipsHiddenGraphics) {
    test::UiTestScene s;
    GameObject* panel = &s.ImageAt("Panel", nullptr, {0, 0}, {400, 400})->gameObject();
    s.ImageAt("Icon", panel, {0, 0}, {50, 50});
    s.Element("Title", panel, {0, 100}, {300, 60})->AddComponent<Text>()->text = "Shop";
    // Three separate ways to hide a graphic follow: zero alpha, a disabled component and an
    // inactive object. Each must keep its item out of the list.
    s.ImageAt("Faded", nullptr, {0, 0}, {10, 10})->color.a = 0;
    s.ImageAt("Off", nullptr, {0, 0}, {10, 10})->SetEnabled(false);
    s.ImageAt("Hidden", nullptr, {0, 0}, {10, 10})->gameObject().SetActive(false);
    s.ImageAt("Last", nullptr, {0, 0}, {10, 10});

    GameObject* popupObject = s.w->CreateObject("Popup");
    // The main canvas has order 0, so -1 puts this one beneath it despite its later creation.
    popupObject->AddComponent<Canvas>()->sortOrder = -1;  // created later but drawn first
    s.ImageAt("Behind", popupObject, {0, 0}, {10, 10});

    std::vector<UIDrawItem> items;
    s.ui().BuildDrawList(items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Behind", "Panel", "Icon", "Title", "Last"}));
    EXPECT_EQ(items[0].sortOrder, -1);
    EXPECT_EQ(items[1].sortOrder, 0);
}

TEST(DrawList, ItemsCarryGeometryColourAndScale) {
    test::UiTestScene s({540, 960});  // scale 0.5
    // The panel has no graphic, so it passes on its alpha without adding an item and the list
    // holds only the gem.
    GameObject* panel = s.Element("Panel", nullptr, {0, 0}, {400, 400});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = s.ImageAt("Gem", panel, {100, 0}, {100, 50});
    img->color = {1, 0.5f, 0.25f, 0.8f};
    img->tint = {0.5f, 1, 1, 1};
    std::vector<UIDrawItem> items;
    s.ui().BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    const UIDrawItem& it = items[0];
    EXPECT_EQ(it.graphic.Get(), img);
    // The screen centre is (270, 480). The offset of 100 units becomes 50 px, so the gem is
    // centred on (320, 480) with size 50 x 25, giving x = 320 - 25 = 295 and y = 480 - 12.5 =
    // 467.5.
    EXPECT_EQ(it.rect, UIRect(295, 467.5f, 50, 25));
    // The local rect stays in unscaled canvas units, measured from the centred pivot.
    EXPECT_EQ(it.localRect, UIRect(-50, -25, 100, 50));
    EXPECT_EQ(it.corners[0], Vec2(295, 467.5f));
    // Corner 0 is the bottom left and corner 2 the opposite one: 295 + 50 and 467.5 + 25.
    EXPECT_EQ(it.corners[2], Vec2(345, 492.5f));
    EXPECT_FLOAT_EQ(it.pixelScale, 0.5f);
    EXPECT_FLOAT_EQ(it.color.r, 0.5f);
    // Colour, tint and group alpha are already multiplied together: 0.8 * 1 * 0.5 = 0.4. A drawer
    // that applied groupAlpha to this colour again would fade it twice.
    EXPECT_FLOAT_EQ(it.color.a, 0.4f);
    EXPECT_FLOAT_EQ(it.groupAlpha, 0.5f);
    EXPECT_FALSE(it.clipped);
    // For drawers with a top-left origin.
    EXPECT_EQ(it.rect.FlippedY(960), UIRect(295, 467.5f, 50, 25));
    // The flipped y is height - y - rect height, here 100 - 0 - 20 = 80. The gem above keeps its y
    // because it is centred vertically on the screen.
    EXPECT_EQ(UIRect(0, 0, 10, 20).FlippedY(100), UIRect(0, 80, 10, 20));
}

TEST(DrawList, ANestedCanvasSwitchedOffHidesItsSubtree) {
    test::UiTestScene s;
    GameObject* inner = s.Element("Inner", nullptr, {0, 0}, {200, 200});
    auto* nested = inner->AddComponent<Canvas>();
    s.ImageAt("Child", inner, {0, 0}, {10, 10});
    std::vector<UIDrawItem> items;
    s.ui().BuildDrawList(items);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(s.ui().canvasesInOrder().size(), 1u);  // the nested one is part of its parent
    nested->SetEnabled(false);
    // The same vector is passed again with one item in it, so this also shows that building
    // replaces old contents instead of appending.
    s.ui().BuildDrawList(items);
    EXPECT_TRUE(items.empty());
}

TEST(DrawList, VisibilityOfAGraphic) {
    test::UiTestScene s;
    Image* img = s.ImageAt("Img", nullptr, {0, 0}, {10, 10});
    EXPECT_TRUE(img->IsVisible());
    auto* group = s.canvasObject->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_FALSE(img->IsVisible());
    group->alpha = 1;
    s.canvas->SetEnabled(false);
    EXPECT_FALSE(img->IsVisible());
    s.canvas->SetEnabled(true);
    // Created without a parent, so there is no canvas above it to draw it.
    GameObject* loose = s.w->CreateObject("NoCanvas");
    EXPECT_FALSE(loose->AddComponent<Image>()->IsVisible());
}

struct FractionCase {
    const char* name;
    ImageType type;
    FillMethod method;
    // For horizontal fills 0 starts at the left and 1 at the right; for vertical ones 0 is the
    // bottom and 1 the top.
    int origin;
    // Limited to 0..1 when used: the cases with 3 and -1 expect a full rect and one of zero width.
    float amount;
    bool preserve;
    // A zero size gives no aspect ratio to keep, so preserveAspect then leaves the rect whole.
    Vec2 spriteSize;
    UIRect expected;
};

class ImageFraction : public ::testing::TestWithParam<FractionCase> {};

TEST_P(ImageFraction, CutsTheRect) {
    const auto& c = GetParam();
    test::UiTestScene s;
    Image* img = s.ImageAt("Bar", nullptr, {0, 0}, {200, 100});
    img->type = c.type;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    img->preserveAspect = c.preserve;
    img->spriteSize = c.spriteSize;
    UIRect f = img->DrawFraction();
    EXPECT_NEAR(f.x, c.expected.x, 1e-5);
    EXPECT_NEAR(f.y, c.expected.y, 1e-5);
    EXPECT_NEAR(f.width, c.expected.width, 1e-5);
    EXPECT_NEAR(f.height, c.expected.height, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFraction,
    ::testing::Values(
        FractionCase{"Simple", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, false, {}, {0, 0, 1, 1}},
        FractionCase{"FromLeft", ImageType::Filled, FillMethod::Horizontal, 0, 0.3f, false, {}, {0, 0, 0.3f, 1}},
        FractionCase{"FromRight", ImageType::Filled, FillMethod::Horizontal, 1, 0.3f, false, {}, {0.7f, 0, 0.3f, 1}},
        FractionCase{"FromBottom", ImageType::Filled, FillMethod::Vertical, 0, 0.25f, false, {}, {0, 0, 1, 0.25f}},
        FractionCase{"FromTop", ImageType::Filled, FillMethod::Vertical, 1, 0.25f, false, {}, {0, 0.75f, 1, 0.25f}},
        FractionCase{"Overfilled", ImageType::Filled, FillMethod::Horizontal, 0, 3, false, {}, {0, 0, 1, 1}},
        FractionCase{"Underfilled", ImageType::Filled, FillMethod::Horizontal, 0, -1, false, {}, {0, 0, 0, 1}},
        FractionCase{"RadialKeepsTheRect", ImageType::Filled, FillMethod::Radial360, 0, 0.5f, false, {}, {0, 0, 1, 1}},
        // A square sprite in a 2:1 rect: half the width, centred.
        FractionCase{"PreserveAspect", ImageType::Simple, FillMethod::Horizontal, 0, 1, true, {64, 64},
                     {0.25f, 0, 0.5f, 1}},
        FractionCase{"PreserveAspectTall", ImageType::Simple, FillMethod::Horizontal, 0, 1, true, {400, 100},
                     {0, 0.25f, 1, 0.5f}},
        FractionCase{"PreserveAndFill", ImageType::Filled, FillMethod::Horizontal, 0, 0.5f, true, {64, 64},
                     {0.25f, 0, 0.25f, 1}},
        FractionCase{"PreserveWithoutSpriteSize", ImageType::Simple, FillMethod::Horizontal, 0, 1, true, {},
                     {0, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<FractionCase>& info) { return std::string(info.param.name); });

TEST(ImageRadial, StartsAtTheOriginAndSweepsByTheFill) {
    test::UiTestScene s;
    Image* img = s.ImageAt("Timer", nullptr, {0, 0}, {100, 100});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillAmount = 0.25f;
    float start = 0, sweep = 0;
    img->RadialFill(start, sweep);
    // Angles are in degrees and a clockwise sweep is negative: a quarter fill is -0.25 * 360 =
    // -90. Origin 2 starts at 90 and origin 0 at 270.
    EXPECT_FLOAT_EQ(start, 90);
    EXPECT_FLOAT_EQ(sweep, -90);
    img->fillClockwise = false;
    img->fillOrigin = 0;
    img->RadialFill(start, sweep);
    EXPECT_FLOAT_EQ(start, 270);
    EXPECT_FLOAT_EQ(sweep, 90);
}

}  // namespace
}  // namespace sky
