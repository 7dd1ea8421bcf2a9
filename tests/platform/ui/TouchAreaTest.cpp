#include <gtest/gtest.h>

#include "platform/ui/TouchArea.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// The right half of the screen is a camera drag area; a button sits on top of it.
struct AreaScene : test::UiTestScene {
    TouchArea* area = nullptr;
    Button* button = nullptr;

    AreaScene() {
        GameObject* g = w->CreateObject("Camera Area", canvasObject);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchors({0.5f, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        g->AddComponent<Image>()->color.a = 0;  // invisible, still catches fingers
        area = g->AddComponent<TouchArea>();
        button = ButtonAt("Jump", nullptr, {400, -800}, {150, 150});  // (940, 160)
    }
};

TEST(TouchArea, ReportsDeltasOfTheFingersThatStartedOnIt) {
    AreaScene s;
    s.input().BeginTouch(0, {800, 1000});  // on the area
    s.input().BeginTouch(1, {200, 1000});  // left half: not the area's
    s.w.Step();
    EXPECT_TRUE(s.area->IsPointerActive(0));
    EXPECT_FALSE(s.area->IsPointerActive(1));
    EXPECT_EQ(s.area->pointerCount(), 1);

    s.input().MoveTouch(0, {810, 990});
    s.input().MoveTouch(1, {900, 1000});  // wandering onto the area changes nothing
    s.w.Step();
    EXPECT_EQ(s.area->GetDelta(0), Vec2(10, -10));
    EXPECT_EQ(s.area->GetDelta(1), Vec2(0, 0));
    EXPECT_EQ(s.area->PrimaryDelta(), Vec2(10, -10));

    s.w.Step();  // no movement this frame
    EXPECT_EQ(s.area->GetDelta(0), Vec2(0, 0));

    s.input().MoveTouch(0, {100, 990});  // leaving the area keeps the finger ours
    s.w.Step();
    EXPECT_EQ(s.area->GetDelta(0), Vec2(-710, 0));

    s.input().EndTouch(0);
    s.w.Step();
    EXPECT_FALSE(s.area->IsPointerActive(0));
    EXPECT_EQ(s.area->pointerCount(), 0);
}

TEST(TouchArea, TwoFingersAreTrackedByIdInOrder) {
    AreaScene s;
    std::vector<std::pair<int, Vec2>> drags;
    s.area->onDrag.AddListener([&](int id, Vec2 d) { drags.emplace_back(id, d); });
    s.input().BeginTouch(5, {700, 500});
    s.w.Step();
    s.input().BeginTouch(3, {900, 1500});
    s.w.Step();
    EXPECT_EQ(s.area->pointerIds(), (std::vector<int>{5, 3}));
    s.input().MoveTouch(3, {905, 1500});
    s.input().MoveTouch(5, {700, 520});
    s.w.Step();
    EXPECT_EQ(s.area->GetDelta(5), Vec2(0, 20));
    EXPECT_EQ(s.area->GetDelta(3), Vec2(5, 0));
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].first, 5);  // dispatch follows the touch list: first down, first served
    EXPECT_EQ(drags[1].first, 3);
    s.input().EndTouch(5);
    s.w.Step();
    EXPECT_EQ(s.area->pointerIds(), (std::vector<int>{3}));
    EXPECT_EQ(s.area->PrimaryDelta(), Vec2(0, 0));
}

TEST(TouchArea, AButtonOnTopTakesItsFinger) {
    AreaScene s;
    int clicks = 0;
    s.button->onClick.AddListener([&] { ++clicks; });
    s.input().BeginTouch(0, {940, 160});
    s.w.Step();
    EXPECT_FALSE(s.area->IsPointerActive(0));
    s.input().EndTouch(0);
    s.w.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(TouchArea, TheMouseIsPointerMinusOne) {
    AreaScene s;
    s.MouseDown({800, 800});
    EXPECT_TRUE(s.area->IsPointerActive(kMousePointerId));
    s.MouseMove({790, 830});
    EXPECT_EQ(s.area->GetDelta(kMousePointerId), Vec2(-10, 30));
    s.MouseUp({790, 830});
    EXPECT_EQ(s.area->pointerCount(), 0);
}

}  // namespace
}  // namespace sky
