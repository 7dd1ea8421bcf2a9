/*
 * Touches an on-screen stick with simulated fingers and checks the direction it reports and where
 * its handle sits. StickScene builds a stick with a radius of 100 canvas units and records its
 * centre in screen pixels, the point that the touches are measured from. A touch is begun, moved
 * or ended on the input and then the world steps, which is when the stick reads it. Releasing the
 * stick from code or hiding it takes effect without a step.
 */
#include <gtest/gtest.h>

#include "platform/ui/Joystick.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// A 200 x 200 stick background whose centre is at (cx, cy) on screen.
struct StickScene : test::UiTestScene {
    Joystick* stick = nullptr;
    RectTransform* handle = nullptr;
    Vec2 centre;

    // The screen size changes the canvas scale and not the stick's size in canvas units. At 1080 x
    // 1920 the centre is at (240, 360), at half that size at (120, 180).
    explicit StickScene(Vec2 screen = {1080, 1920}) : UiTestScene(screen) {
        GameObject* g = Element("Joystick", nullptr, {-300, -600}, {200, 200});
        g->AddComponent<Image>();
        stick = g->AddComponent<Joystick>();
        handle = Element("Handle", g, {0, 0}, {80, 80})->GetComponent<RectTransform>();
        stick->handle = handle;
        centre = Centre(g);
    }
};

// With a radius of 100, the expected deflection is the offset divided by 100, before the clamp,
// the axis choice and the dead zone.
struct DeflectionCase {
    const char* name;
    Vec2 offset;  // canvas units from the centre
    Vec2 expected;
    JoystickAxes axes = JoystickAxes::Both;
    float deadZone = 0;
};

class JoystickDeflection : public ::testing::TestWithParam<DeflectionCase> {};

TEST_P(JoystickDeflection, IsTheOffsetOverTheRadiusClampedToACircle) {
    const auto& c = GetParam();
    // The same drag in canvas units must steer alike on a screen of half the size: there 50 units
    // are 25 pixels and still give 0.5.
    for (float scale : {1.0f, 0.5f}) {
        StickScene s(Vec2(1080, 1920) * scale);
        s.stick->axes = c.axes;
        s.stick->deadZone = c.deadZone;
        // Down at the centre, then dragged out, possibly past the rim.
        s.input().BeginTouch(0, s.centre);
        s.w.Step();
        // Touches are in pixels while the case's offset is in canvas units, hence the factor.
        s.input().MoveTouch(0, s.centre + c.offset * scale);
        s.w.Step();
        EXPECT_NEAR(s.stick->Horizontal(), c.expected.x, 1e-4) << "scale " << scale;
        EXPECT_NEAR(s.stick->Vertical(), c.expected.y, 1e-4) << "scale " << scale;
        EXPECT_LE(glm::length(s.stick->Direction()), 1.0f + 1e-5f);
        // The handle shows the deflection in the background's units.
        EXPECT_NEAR(s.handle->anchoredPosition.x, c.expected.x * 100, 1e-2);
        // The handle travels the full radius of 100 here because handleRange is left at its
        // default; the diagonal case puts it at about (70.7, 70.7).
        EXPECT_NEAR(s.handle->anchoredPosition.y, c.expected.y * 100, 1e-2);
    }
}

// The offset (100, 100) has length 1.414 and is scaled back to length 1, which gives 0.7071 on
// both axes. With one axis chosen the other is dropped: (60, 80) leaves (0.6, 0). A dead zone of
// 0.2 swallows (10, 10), whose length is 0.141, but does not rescale what lies beyond it: 30 units
// still give 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDeflection,
    ::testing::Values(DeflectionCase{"Centre", {0, 0}, {0, 0}}, DeflectionCase{"HalfRight", {50, 0}, {0.5f, 0}},
                      DeflectionCase{"FullRight", {100, 0}, {1, 0}},
                      DeflectionCase{"PastTheRimRight", {300, 0}, {1, 0}},
                      DeflectionCase{"HalfDown", {0, -50}, {0, -0.5f}},
                      DeflectionCase{"DiagonalIsClamped", {100, 100}, {0.70710678f, 0.70710678f}},
                      DeflectionCase{"InsideDiagonal", {30, -40}, {0.3f, -0.4f}},
                      DeflectionCase{"HorizontalOnly", {60, 80}, {0.6f, 0}, JoystickAxes::Horizontal},
                      DeflectionCase{"VerticalOnly", {60, -80}, {0, -0.8f}, JoystickAxes::Vertical},
                      DeflectionCase{"InsideTheDeadZone", {10, 10}, {0, 0}, JoystickAxes::Both, 0.2f},
                      DeflectionCase{"PastTheDeadZone", {30, 0}, {0.3f, 0}, JoystickAxes::Both, 0.2f}),
    [](const ::testing::TestParamInfo<DeflectionCase>& info) { return std::string(info.param.name); });

TEST(Joystick, FollowsTheDragAndCentresOnRelease) {
    StickScene s;
    s.input().BeginTouch(2, s.centre);
    s.w.Step();
    EXPECT_TRUE(s.stick->isHeld());
    EXPECT_EQ(s.stick->pointerId(), 2);
    s.input().MoveTouch(2, s.centre + Vec2(0, 2));  // tiny moves count at once
    s.w.Step();
    // Two units of 100, with no drag threshold to cross first.
    EXPECT_NEAR(s.stick->Vertical(), 0.02f, 1e-5);
    // The centre is at x = 240, so this touch is at -260, outside the screen as well.
    s.input().MoveTouch(2, s.centre + Vec2(-500, 0));  // dragging off the stick still steers
    s.w.Step();
    EXPECT_NEAR(s.stick->Horizontal(), -1, 1e-5);
    s.input().EndTouch(2);
    s.w.Step();
    EXPECT_FALSE(s.stick->isHeld());
    EXPECT_EQ(s.stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(s.handle->anchoredPosition, Vec2(0, 0));
}

TEST(Joystick, ReleaseFromCodeResetsAndIgnoresThatFinger) {
    StickScene s;
    s.input().BeginTouch(0, s.centre + Vec2(80, 0));
    s.w.Step();
    // The press itself steers, with no move needed: 80 of 100.
    EXPECT_NEAR(s.stick->Horizontal(), 0.8f, 1e-5);
    s.stick->Release();
    EXPECT_EQ(s.stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(s.handle->anchoredPosition, Vec2(0, 0));
    // Finger 0 is still down, yet after Release its moves must not steer again until there is a
    // new press.
    s.input().MoveTouch(0, s.centre + Vec2(0, 90));
    s.w.Step();
    EXPECT_EQ(s.stick->Direction(), Vec2(0, 0));
    // A new press takes it again.
    s.input().EndTouch(0);
    s.w.Step(2);
    s.input().BeginTouch(1, s.centre + Vec2(0, 90));
    s.w.Step();
    EXPECT_NEAR(s.stick->Vertical(), 0.9f, 1e-5);
}

TEST(Joystick, ASecondFingerDoesNotTakeOver) {
    StickScene s;
    s.input().BeginTouch(0, s.centre + Vec2(50, 0));
    s.w.Step();
    // This lands within the stick's background, so it is the hold by finger 0 that keeps it out.
    s.input().BeginTouch(1, s.centre + Vec2(-50, 0));
    s.w.Step();
    s.input().MoveTouch(1, s.centre + Vec2(-90, 0));
    s.w.Step();
    EXPECT_NEAR(s.stick->Horizontal(), 0.5f, 1e-5);
    // Lifting a finger that does not hold the stick must not release it.
    s.input().EndTouch(1);
    s.w.Step();
    EXPECT_TRUE(s.stick->isHeld());
}

TEST(Joystick, HandleRangeLimitsTheHandleNotTheInput) {
    StickScene s;
    s.stick->handleRange = 0.5f;
    s.input().BeginTouch(0, s.centre + Vec2(100, 0));
    s.w.Step();
    EXPECT_NEAR(s.stick->Horizontal(), 1, 1e-5);
    // Full deflection times the range of 0.5 times the radius of 100.
    EXPECT_NEAR(s.handle->anchoredPosition.x, 50, 1e-3);
}

TEST(Joystick, HidingTheStickReleasesIt) {
    StickScene s;
    s.input().BeginTouch(0, s.centre + Vec2(100, 0));
    s.w.Step();
    // No step follows: a hidden stick that kept its direction would go on steering.
    s.stick->gameObject().SetActive(false);
    EXPECT_EQ(s.stick->Direction(), Vec2(0, 0));
    EXPECT_FALSE(s.stick->isHeld());
}

}  // namespace
}  // namespace sky
