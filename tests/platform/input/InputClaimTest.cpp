/*
 * Drives Input through TestWorld frames to check two layers between fed events and what the game
 * reads. A claim hides a press from the plain accessors while the Raw ones go on reporting it, and
 * a mouse marked absent has its left button reported as a touch. Fed events become readable only
 * after a Step, whereas a claim acts at once on the frame already computed.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

TEST(InputClaim, AClaimedPressReadsIdleToTheGameUntilTheFrameAfterItsRelease) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldMouseButton(1);
    w.Step();
    ASSERT_TRUE(in.MouseButtonDown(1));
    // The claim has to follow the Step that shows the press, because claiming a button that is not
    // down yet has no effect.
    in.ClaimMouseButton(1);
    EXPECT_FALSE(in.MouseButtonDown(1));
    EXPECT_FALSE(in.MouseButton(1));
    EXPECT_TRUE(in.RawMouseButtonDown(1));  // the UI still sees it
    w.Step();
    EXPECT_FALSE(in.MouseButton(1));
    EXPECT_TRUE(in.RawMouseButton(1));
    in.ReleaseMouseButton(1);
    w.Step();
    EXPECT_FALSE(in.MouseButtonUp(1)) << "no up for a down the game never saw";
    EXPECT_TRUE(in.RawMouseButtonUp(1));
    // The next press is the game's again.
    in.HoldMouseButton(1);
    w.Step();
    EXPECT_TRUE(in.MouseButtonDown(1));
    EXPECT_TRUE(in.MouseButton(1));
}

TEST(InputClaim, AClaimedKeyAndWheelAreHiddenFromKeysButtonsAndAxes) {
    test::TestWorld w;
    Input& in = w.input();
    in.PressKey("escape");
    in.AddWheel({0, 2});
    w.Step();
    ASSERT_TRUE(in.ButtonDown("Cancel"));
    ASSERT_NE(in.AxisRaw("Mouse ScrollWheel"), 0.0f);
    // The claim is made as "Escape" for a key pressed as "escape", and it also silences the
    // "Cancel" button which that key had set.
    in.ClaimKey("Escape");
    in.ClaimScroll();
    EXPECT_FALSE(in.KeyDown("escape"));
    EXPECT_FALSE(in.ButtonDown("Cancel"));
    EXPECT_EQ(in.MouseScrollDelta(), Vec2(0));
    EXPECT_EQ(in.AxisRaw("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(in.RawScrollDelta(), Vec2(0, 2));
    // PressKey lets go by itself one frame later, so this Step is the release frame, and the claim
    // must still cover it.
    w.Step();
    EXPECT_FALSE(in.KeyUp("escape"));
    // Claims end with the press: the wheel of the next frame is the game's.
    in.AddWheel({0, 1});
    w.Step();
    EXPECT_EQ(in.MouseScrollDelta(), Vec2(0, 1));
}

TEST(InputClaim, ClaimingAnIdleButtonChangesNothing) {
    test::TestWorld w;
    Input& in = w.input();
    in.ClaimMouseButton(0);
    in.ClaimKey("space");
    in.HoldMouseButton(0);
    in.HoldKey("space");
    w.Step();
    EXPECT_TRUE(in.MouseButtonDown(0));
    EXPECT_TRUE(in.KeyDown("space"));
}

TEST(InputMouseAsTouch, WithoutAMouseTheLeftButtonIsAFinger) {
    test::TestWorld w;
    Input& in = w.input();
    in.SetMousePresent(false);
    in.SetMousePosition({100, 200});
    in.HoldMouseButton(0);
    w.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).fingerId, Input::kMouseTouchId);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.TouchAt(0).position, Vec2(100, 200));
    in.SetMousePosition({130, 210});
    w.Step();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.TouchAt(0).deltaPosition, Vec2(30, 10));
    // A relative move adds to the last position, (130, 210) + (5, 5) = (135, 215), and the ended
    // touch still carries it.
    in.MoveMouse({5, 5});
    in.ReleaseMouseButton(0);
    w.Step();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.TouchAt(0).position, Vec2(135, 215));
    w.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputMouseAsTouch, AClickIsATapAndAMouseStaysAMouseWhenPresent) {
    test::TestWorld w;
    Input& in = w.input();
    in.SetMousePresent(false);
    in.SetMousePosition({40, 50});
    in.PressMouseButton(0);
    w.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Began);
    w.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
    // This frame lets the ended touch drop out, so the zero count below speaks only of the new
    // click.
    w.Step();

    in.SetMousePresent(true);
    in.PressMouseButton(0);
    w.Step();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.MouseButtonDown(0));
}

}  // namespace
}  // namespace sky
