/*
 * Drives a vertical ScrollRect through a simulated mouse and direct calls, then checks where its
 * content ends up. Each test builds a fresh ListScene, so no scroll offset carries over. The
 * content is 600 units taller than the viewport: its anchoredPosition.y runs from 0 at the top to
 * 600 at the bottom, while the vertical normalized position runs the other way, from 1 to 0. Wheel
 * input needs an explicit world step; the mouse helpers step by themselves.
 */
#include <gtest/gtest.h>

#include "platform/ui/ScrollRect.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// A vertical list: a 400 x 400 viewport centred on the screen (y 760..1160) and
// 400 x 1000 content pinned to its top, so the content shows its top part first.
struct ListScene : test::UiTestScene {
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    Button* firstItem = nullptr;
    Image* lastItem = nullptr;

    ListScene() {
        GameObject* g = Element("Scroll View", nullptr, {0, 0}, {400, 400});
        g->AddComponent<Image>();
        scroll = g->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* view = w->CreateObject("Viewport", g);
        viewport = view->AddComponent<RectTransform>();
        viewport->Stretch();
        // Anchor and pivot both sit at the top centre, so anchoredPosition.y is the distance
        // scrolled: raising it to 130 lifts the content by 130 and reveals lower items.
        GameObject* c = Element("Content", view, {0, 0}, {400, 1000}, {0.5f, 1}, {0.5f, 1});
        content = c->GetComponent<RectTransform>();
        scroll->viewport = viewport;
        scroll->content = content;
        // Items from the top: the first at content y 900..1000, the last at 0..100.
        firstItem = ButtonAt("First", c, {0, 0}, {400, 100});
        auto* frt = firstItem->GetComponent<RectTransform>();
        frt->SetAnchor({0.5f, 1});
        frt->pivot = {0.5f, 1};
        lastItem = ImageAt("Last", c, {0, 0}, {400, 100});
        auto* lrt = lastItem->GetComponent<RectTransform>();
        lrt->SetAnchor({0.5f, 0});
        lrt->pivot = {0.5f, 0};
    }
};

TEST(ScrollRect, StartsAtTheTop) {
    ListScene s;
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1);
    EXPECT_EQ(s.firstItem->GetComponent<RectTransform>()->screenRect(), UIRect(340, 1060, 400, 100));
}

TEST(ScrollRect, DraggingMovesTheContentAndStopsAtTheEnds) {
    ListScene s;
    std::vector<Vec2> changes;
    s.scroll->onValueChanged.AddListener([&](Vec2 n) { changes.push_back(n); });
    s.MouseDown({540, 900});
    s.MouseMove({540, 930});  // 30 px: past the drag threshold
    // The offset counts from the press point, not from where the threshold was passed: 1030 - 900
    // = 130.
    s.MouseMove({560, 1030});
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 130);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0);  // horizontal is off
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1 - 130.0f / 600, 1e-5);
    s.MouseMove({540, 2000});
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 600);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0);
    s.MouseUp({540, 2000});
    // One call for each of the three moves that shifted the content; the release adds none.
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(s.lastItem->GetComponent<RectTransform>()->screenRect(), UIRect(340, 760, 400, 100));
}

TEST(ScrollRect, TheWheelScrollsByTheSensitivity) {
    ListScene s;
    s.input().SetMousePosition({540, 960});
    s.input().AddWheel({0, -2});  // towards the user: further down the list
    s.w.Step();
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 40);
    s.input().AddWheel({0, 5});
    s.w.Step();
    // Five notches back would give 40 - 100 = -60, which is held at the top.
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0);
}

TEST(ScrollRect, NormalizedPositionCanBeSet) {
    ListScene s;
    s.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 600);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 300);
    s.scroll->SetNormalizedPosition({0.3f, 2});  // clamped; x has nothing to scroll
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0);
}

TEST(ScrollRect, TheViewportClipsDrawingAndPointers) {
    ListScene s;
    // The last item lies below the viewport: not hit, drawn clipped.
    EXPECT_EQ(s.ui().Raycast({540, 300}), nullptr);
    std::vector<UIDrawItem> items;
    s.ui().BuildDrawList(items);
    bool found = false;
    for (const auto& item : items) {
        if (item.graphic.Get() != s.lastItem) continue;
        found = true;
        // The draw list keeps an item even when it lies wholly outside its clip: this one spans y
        // 160..260 and the clip starts at 760, so hiding it is left to the clip.
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, UIRect(340, 760, 400, 400));
        EXPECT_EQ(item.rect, UIRect(340, 160, 400, 100));
        EXPECT_FALSE(item.clip.Overlaps(item.rect));
    }
    // Without this the test would pass even if the item were absent from the list.
    EXPECT_TRUE(found);
}

TEST(ScrollRect, ADragStartedOnAButtonScrollsInsteadOfClicking) {
    ListScene s;
    int clicks = 0, ups = 0;
    s.firstItem->onClick.AddListener([&] { ++clicks; });
    s.firstItem->onPointerUp.AddListener([&](const PointerEvent&) { ++ups; });
    s.MouseDown({540, 1100});
    s.MouseMove({540, 1105});  // a wobble below the threshold
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0);
    s.MouseMove({540, 1150});
    EXPECT_EQ(ups, 1);  // the press ended when the drag began
    EXPECT_GT(s.content->anchoredPosition.y, 0);
    s.MouseUp({540, 1150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);
    // A wobble alone still clicks.
    s.scroll->SetVerticalNormalizedPosition(1);
    // The reset before this press matters: the drag left the item 50 higher, at y 1110..1210,
    // where a press at 1100 would miss it.
    s.MouseDown({540, 1100});
    s.MouseMove({543, 1104});
    s.MouseUp({543, 1104});
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollRect, WithoutContentNothingMoves) {
    ListScene s;
    s.scroll->content = nullptr;
    s.scroll->ScrollBy({0, 100});
    // With no content there is no range to divide by; the position reads (0, 0), not the 1 of a
    // list at its top.
    EXPECT_EQ(s.scroll->normalizedPosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace sky
