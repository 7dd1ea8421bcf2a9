/*
 * Checks which object a screen point hits. The parameterised test places one image by anchors,
 * pivot, size, rotation and scale, and compares the raycast at a point with a range worked out by
 * hand. The remaining tests overlap several graphics and canvases to check which is on top, what
 * lets pointers through and how masks cut the area. The last one asks the same question for the
 * mouse and for single fingers, after a frame has taken in their positions.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// One element (an Image) inside a parent without a graphic; both pinned by anchors.
struct HitCase {
    // The cases use designated initialisers, which must follow the order of declaration, so moving
    // a field means reordering the cases that name it. Fields a case leaves out keep the defaults
    // below.
    const char* name;
    Vec2 screen{1080, 1920};
    Vec2 reference{1080, 1920};
    // Chooses which screen side sets the canvas scale: 0 the width, 1 the height. For a 1920 x
    // 1080 screen and a 1080 x 1920 reference that is 1920 / 1080 = 1.7778 or 1080 / 1920 =
    // 0.5625.
    float match = 0;
    // parent (defaults: fills the canvas)
    Vec2 parentAnchorMin{0, 0}, parentAnchorMax{1, 1}, parentPivot{0.5f, 0.5f};
    // Added to the span between the anchors, so zero with the default anchors makes the parent
    // exactly as large as the canvas.
    Vec2 parentPosition{0, 0}, parentSize{0, 0};
    // element
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    // A plain size when both anchors coincide, but a difference when they are apart: -100 on a
    // 1080 wide parent leaves 980, centred as x 50..1030.
    Vec2 position{0, 0}, size{100, 100};
    float rotation = 0;
    float scale = 1;
    // In screen pixels with y pointing up, so it does not scale with the canvas the way position
    // and size do.
    Vec2 point{0, 0};
    bool hit = false;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, HonoursAnchorsPivotAndScale) {
    const HitCase& c = GetParam();
    test::UiTestScene s(c.screen, c.reference);
    // Set after the scene is built, and no frame is stepped before the raycast, so the hit test
    // has to work from current values and not from an earlier layout.
    s.canvas->matchWidthOrHeight = c.match;
    GameObject* parent = s.w->CreateObject("Parent", s.canvasObject);
    auto* prt = parent->AddComponent<RectTransform>();
    prt->SetAnchors(c.parentAnchorMin, c.parentAnchorMax);
    prt->pivot = c.parentPivot;
    // In the nested cases the parent covers 100..500 on both axes. A 50 x 50 element pinned to its
    // top-right corner then covers 450..500, so x 475 hits and x 425 misses.
    prt->anchoredPosition = c.parentPosition;
    prt->sizeDelta = c.parentSize;
    GameObject* g = s.w->CreateObject("Element", parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->pivot = c.pivot;
    // The offset runs from the anchor to the pivot. With both at the top right, -10 puts the right
    // edge at 1080 - 10 = 1070 and the left edge 100 further in, at 970.
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    // Degrees about the z axis, turning around the pivot. At 90 the 200 x 100 element reaches 100
    // up and down from the centre but only 50 to each side, so (630, 960) misses.
    g->transform().SetLocalEulerAngles({0, 0, c.rotation});
    // Scaling also works from the pivot: at 0.5 the 100 wide element covers x 515..565, and the
    // point at 570 just misses.
    g->transform().SetLocalScale({c.scale, c.scale, 1});
    g->AddComponent<Image>();
    // Comparing with the element itself makes a hit on nothing, or on another object, count as a
    // miss.
    EXPECT_EQ(s.ui().Raycast(c.point) == g, c.hit) << "at " << c.point.x << ", " << c.point.y;
}

// Screen 1080 x 1920 at scale 1 unless a case says otherwise; the centre is (540, 960).
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        // Centred 200 x 100: x 440..640, y 910..1010.
        HitCase{.name = "CentreInside", .size = {200, 100}, .point = {540, 960}, .hit = true},
        HitCase{.name = "CentreNearCorner", .size = {200, 100}, .point = {445, 915}, .hit = true},
        HitCase{.name = "CentreLeftOfIt", .size = {200, 100}, .point = {435, 960}, .hit = false},
        HitCase{.name = "CentreAboveIt", .size = {200, 100}, .point = {540, 1015}, .hit = false},
        // Bottom-left anchor and pivot, at (10, 20): x 10..110, y 20..70.
        HitCase{.name = "BottomLeftInside", .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                .position = {10, 20}, .size = {100, 50}, .point = {105, 65}, .hit = true},
        HitCase{.name = "BottomLeftOutside", .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                .position = {10, 20}, .size = {100, 50}, .point = {5, 25}, .hit = false},
        // Top-right anchor and pivot, pulled in by (10, 20): x 970..1070, y 1850..1900.
        HitCase{.name = "TopRightInside", .anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                .position = {-10, -20}, .size = {100, 50}, .point = {1000, 1870}, .hit = true},
        HitCase{.name = "TopRightPastTheMargin", .anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                .position = {-10, -20}, .size = {100, 50}, .point = {1075, 1870}, .hit = false},
        // Pivot at the right edge: the element extends left of the anchor, x 440..540.
        HitCase{.name = "RightPivotLeftSide", .pivot = {1, 0}, .point = {500, 1000}, .hit = true},
        HitCase{.name = "RightPivotRightSide", .pivot = {1, 0}, .point = {560, 1000}, .hit = false},
        // Stretched with sizeDelta (-100, -200): x 50..1030, y 100..1820.
        HitCase{.name = "StretchInside", .anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-100, -200},
                .point = {60, 110}, .hit = true},
        HitCase{.name = "StretchMargin", .anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-100, -200},
                .point = {40, 110}, .hit = false},
        // Canvas scale 0.5: 200 x 100 centred on (270, 480) covers x 220..320.
        HitCase{.name = "HalfScaleInside", .screen = {540, 960}, .size = {200, 100}, .point = {225, 460},
                .hit = true},
        HitCase{.name = "HalfScaleOutside", .screen = {540, 960}, .size = {200, 100}, .point = {215, 460},
                .hit = false},
        // Landscape screen, portrait reference, match height: scale 0.5625, (100,100) 200x200
        // from the bottom-left covers 56.25..168.75.
        HitCase{.name = "MatchHeightInside", .screen = {1920, 1080}, .match = 1, .anchorMin = {0, 0},
                .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100}, .size = {200, 200},
                .point = {60, 165}, .hit = true},
        HitCase{.name = "MatchHeightOutside", .screen = {1920, 1080}, .match = 1, .anchorMin = {0, 0},
                .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100}, .size = {200, 200},
                .point = {170, 100}, .hit = false},
        // Match width: scale 1.7778, the same element covers 177.8..533.3.
        HitCase{.name = "MatchWidthInside", .screen = {1920, 1080}, .match = 0, .anchorMin = {0, 0},
                .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100}, .size = {200, 200},
                .point = {530, 180}, .hit = true},
        HitCase{.name = "MatchWidthOutside", .screen = {1920, 1080}, .match = 0, .anchorMin = {0, 0},
                .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100}, .size = {200, 200},
                .point = {170, 180}, .hit = false},
        // Nested: parent 400 x 400 at (100, 100) from the bottom-left; the element sits
        // in its top-right corner: x 450..500.
        HitCase{.name = "NestedInside", .parentAnchorMin = {0, 0}, .parentAnchorMax = {0, 0},
                .parentPivot = {0, 0}, .parentPosition = {100, 100}, .parentSize = {400, 400},
                .anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {50, 50}, .point = {475, 475},
                .hit = true},
        HitCase{.name = "NestedOutside", .parentAnchorMin = {0, 0}, .parentAnchorMax = {0, 0},
                .parentPivot = {0, 0}, .parentPosition = {100, 100}, .parentSize = {400, 400},
                .anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {50, 50}, .point = {425, 475},
                .hit = false},
        // Rotated a quarter turn, 200 x 100 stands upright: x 490..590, y 860..1060.
        HitCase{.name = "RotatedTallPart", .size = {200, 100}, .rotation = 90, .point = {540, 1050}, .hit = true},
        HitCase{.name = "RotatedWidePartIsGone", .size = {200, 100}, .rotation = 90, .point = {630, 960},
                .hit = false},
        // Scaled twice: 100 x 100 covers 440..640.
        HitCase{.name = "ScaledUp", .scale = 2, .point = {450, 960}, .hit = true},
        HitCase{.name = "ScaledDown", .scale = 0.5f, .point = {570, 960}, .hit = false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST(HitTestOrder, TheLaterSiblingAndTheChildAreOnTop) {
    test::UiTestScene s;
    Image* back = s.ImageAt("Back", nullptr, {0, 0}, {400, 400});
    // The front image covers x 440..640 and the back one x 340..740, so x 720 reaches only the
    // back.
    Image* front = s.ImageAt("Front", nullptr, {0, 0}, {200, 200});
    EXPECT_EQ(s.ui().Raycast({540, 960}), &front->gameObject());
    EXPECT_EQ(s.ui().Raycast({720, 960}), &back->gameObject());
    Image* child = s.ImageAt("Child", &back->gameObject(), {0, 0}, {50, 50});
    // A child draws after its parent but before the parent's later siblings.
    EXPECT_EQ(s.ui().Raycast({540, 960}), &front->gameObject());
    // With the front image gone, the child beats its own parent, which it could not show while it
    // was covered.
    front->gameObject().SetActive(false);
    EXPECT_EQ(s.ui().Raycast({540, 960}), &child->gameObject());
}

TEST(HitTestOrder, NonTargetsDisabledGraphicsAndOpenGroupsLetPointersThrough) {
    test::UiTestScene s;
    Image* back = s.ImageAt("Back", nullptr, {0, 0}, {400, 400});
    Image* front = s.ImageAt("Front", nullptr, {0, 0}, {400, 400});
    // Each switch is turned back before the next is tried, so every check has a single cause for
    // the pointer passing through.
    front->raycastTarget = false;
    EXPECT_EQ(s.ui().Raycast({540, 960}), &back->gameObject());
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(s.ui().Raycast({540, 960}), &back->gameObject());
    front->SetEnabled(true);
    auto* group = front->gameObject().AddComponent<CanvasGroup>();
    // This works through a group on the image's own object; the image stays enabled and a raycast
    // target.
    group->blocksRaycasts = false;
    EXPECT_EQ(s.ui().Raycast({540, 960}), &back->gameObject());
    group->blocksRaycasts = true;
    // Zero alpha keeps a graphic out of the draw list but not out of hit testing, so an invisible
    // image can still catch pointers.
    front->color.a = 0;  // invisible but still a target
    EXPECT_EQ(s.ui().Raycast({540, 960}), &front->gameObject());
}

TEST(HitTestOrder, CanvasesStackBySortOrderThenHierarchy) {
    test::UiTestScene s;
    Image* low = s.ImageAt("Low", nullptr, {0, 0}, {400, 400});
    GameObject* topObject = s.w->CreateObject("Popup");
    auto* top = topObject->AddComponent<Canvas>();
    // Matches the main canvas, so both 400 x 400 images cover the same pixels and only the
    // stacking decides.
    top->referenceResolution = {1080, 1920};
    Image* popup = s.ImageAt("Panel", topObject, {0, 0}, {400, 400});
    EXPECT_EQ(s.ui().Raycast({540, 960}), &popup->gameObject());  // same order: later in the hierarchy
    // A higher order wins over the place in the hierarchy, which favoured the popup a moment ago.
    s.canvas->sortOrder = 10;
    EXPECT_EQ(s.ui().Raycast({540, 960}), &low->gameObject());
    s.canvas->SetEnabled(false);
    EXPECT_EQ(s.ui().Raycast({540, 960}), &popup->gameObject());
    topObject->SetActive(false);
    EXPECT_EQ(s.ui().Raycast({540, 960}), nullptr);
    // The first canvas is disabled and the second sits on an inactive object; either is enough to
    // drop a canvas from the ordered list.
    ASSERT_TRUE(s.ui().canvasesInOrder().empty());
}

TEST(HitTestOrder, MasksClipPointers) {
    test::UiTestScene s;
    GameObject* view = s.Element("View", nullptr, {0, 0}, {200, 200});
    view->AddComponent<RectMask>();
    // The image covers x 240..840 but the mask only x 440..640. The point at x 800 is inside the
    // image and outside the mask, and the view has no graphic of its own, so nothing is hit.
    Image* big = s.ImageAt("Big", view, {0, 0}, {600, 600});
    EXPECT_EQ(s.ui().Raycast({540, 960}), &big->gameObject());
    EXPECT_EQ(s.ui().Raycast({800, 960}), nullptr);
}

TEST(HitTestOrder, IsPointerOverUIForMouseAndFingers) {
    test::UiTestScene s;
    s.ImageAt("Panel", nullptr, {0, 0}, {200, 200});
    // Switched off so that the finger does not move the mouse and the two can be in different
    // places.
    s.input().simulateMouseWithTouches = false;
    s.input().SetMousePosition({540, 960});
    s.input().BeginTouch(3, {10, 10});
    s.w.Step();
    EXPECT_TRUE(s.ui().IsPointerOverUI());
    EXPECT_FALSE(s.ui().IsPointerOverUI(3));
    // No touch with id 4 was begun, and an unknown finger counts as not over the UI.
    EXPECT_FALSE(s.ui().IsPointerOverUI(4));
    // The finger and the mouse swap places, so both answers must swap too. The frame that follows
    // lets the new positions take effect before they are asked for.
    s.input().MoveTouch(3, {540, 960});
    s.input().SetMousePosition({10, 10});
    s.w.Step();
    EXPECT_FALSE(s.ui().IsPointerOverUI(kMousePointerId));
    EXPECT_TRUE(s.ui().IsPointerOverUI(3));
}

}  // namespace
}  // namespace sky
