/*
 * Checks that a drag starts after the same travel in canvas units at any canvas scale, by pressing
 * at the screen centre, moving sideways and seeing whether a component got drag calls.
 */
#include <gtest/gtest.h>

#include "platform/ui/PointerHandlers.h"
#include "UiTestScene.h"

namespace sky {
namespace {

class Dragged final : public Component, public PointerDownHandler, public DragHandler {
public:
    int drags = 0;
    void OnPointerDown(PointerEvent&) override {}
    void OnDrag(PointerEvent&) override { ++drags; }
};

struct ThresholdCase {
    const char* name;
    Vec2 screen;  // the reference is 1080 x 1920, so the canvas scale is screen / reference
    // Screen pixels, not canvas units: 19 px at scale 2 is 9.5 units and stays below the
    // threshold, while 21 px is 10.5 and passes it.
    float movePixels;
    bool drags;
};

class DragThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(DragThreshold, IsTheSameFingerTravelInCanvasUnitsOnEveryScreen) {
    const ThresholdCase& c = GetParam();
    test::UiTestScene s(c.screen, {1080, 1920});
    GameObject* g = s.Element("Area", nullptr, {0, 0}, {1080, 1920});
    // The image gives the full-canvas area something for the pointer to hit.
    g->AddComponent<Image>();
    auto* d = g->AddComponent<Dragged>();
    const Vec2 from = c.screen * 0.5f;
    s.MouseDown(from);
    s.MouseMove(from + Vec2(c.movePixels, 0));
    // Only whether dragging began matters, not how many calls one move produces.
    EXPECT_EQ(d->drags > 0, c.drags);
}

// dragThreshold is 10 canvas units: 10 px at scale 1, 20 px at scale 2.
INSTANTIATE_TEST_SUITE_P(Cases, DragThreshold,
                         ::testing::Values(ThresholdCase{"Scale1Below", {1080, 1920}, 9, false},
                                           ThresholdCase{"Scale1Past", {1080, 1920}, 11, true},
                                           ThresholdCase{"Scale2Below", {2160, 3840}, 19, false},
                                           ThresholdCase{"Scale2Past", {2160, 3840}, 21, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
