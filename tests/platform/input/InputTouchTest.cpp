/*
 * Checks how fed finger events become the list of touches a frame reports. A finger appears as
 * Began, goes on as Moved or Stationary, and stays listed for one last frame as Ended or Canceled
 * before it is dropped. Several moves within a frame merge into one, while a begin and an end fed
 * together are spread over two frames. The tests also cover the first finger acting as the mouse,
 * and wrong event sequences, which are logged and otherwise ignored.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

TEST(InputTouch, PhasesFollowTheFingerFromBeganToEnded) {
    test::TestWorld w;
    Input& in = w.input();
    in.BeginTouch(0, {10, 20});
    w.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.TouchAt(0).deltaPosition, Vec2(0, 0));
    in.MoveTouch(0, {15, 22});
    in.MoveTouch(0, {18, 25});
    w.Step();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.TouchAt(0).position, Vec2(18, 25));
    // The two moves count as one step from the last frame's position: (18, 25) - (10, 20) = (8,
    // 5).
    EXPECT_EQ(in.TouchAt(0).deltaPosition, Vec2(8, 5));
    EXPECT_NEAR(in.TouchAt(0).deltaTime, w.frameDt(), 1e-6);
    w.Step();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.TouchAt(0).deltaPosition, Vec2(0, 0));
    in.EndTouch(0, {20, 25});
    w.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
    // The lift brings its own position, so the last frame still moves by 20 - 18 = 2 in x although
    // its phase is Ended.
    EXPECT_EQ(in.TouchAt(0).deltaPosition, Vec2(2, 0));
    w.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputTouch, ATapBetweenTwoFramesShowsBeganThenEnded) {
    test::TestWorld w;
    Input& in = w.input();
    in.BeginTouch(4, {1, 1});
    // The end waits one frame, since otherwise a quick tap would never be seen as Began.
    in.EndTouch(4);
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    w.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTouch, FingersKeepTheirIdsAndOrder) {
    test::TestWorld w;
    Input& in = w.input();
    in.BeginTouch(7, {100, 100});
    w.Step();
    in.BeginTouch(2, {300, 300});
    in.MoveTouch(7, {110, 100});
    w.Step();
    ASSERT_EQ(in.TouchCount(), 2);
    // Touches are listed in the order they landed, not by id, so finger 7 stays ahead of finger 2.
    EXPECT_EQ(in.TouchAt(0).fingerId, 7);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.TouchAt(1).fingerId, 2);
    EXPECT_EQ(in.TouchAt(1).phase, TouchPhase::Began);
    in.CancelTouch(7);
    w.Step();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.TouchAt(1).phase, TouchPhase::Stationary);
    w.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    // Once the canceled finger is dropped, finger 2 moves from index 1 to index 0. An index is
    // therefore good for one frame only, and a finger must be followed by its fingerId.
    EXPECT_EQ(in.TouchAt(0).fingerId, 2);
}

TEST(InputTouch, AFingerIdCanBeReusedRightAfterItEnded) {
    test::TestWorld w;
    Input& in = w.input();
    in.BeginTouch(0, {0, 0});
    w.Step();
    in.EndTouch(0);
    in.BeginTouch(0, {50, 50});
    w.Step();
    // Finger 0 is listed twice in this frame, as the touch that ended and the one that began, so
    // an id alone does not single out an entry here.
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.TouchAt(1).phase, TouchPhase::Began);
    EXPECT_EQ(in.TouchAt(1).position, Vec2(50, 50));
}

TEST(InputTouch, TheFirstFingerDrivesTheMouseWhenSimulated) {
    test::TestWorld w;
    Input& in = w.input();
    in.BeginTouch(1, {40, 60});
    in.BeginTouch(2, {400, 600});
    w.Step();
    EXPECT_TRUE(in.MouseButtonDown(0));
    EXPECT_EQ(in.MousePosition(), Vec2(40, 60));
    // Finger 2 moves first in this frame, yet the mouse must follow only finger 1, which landed
    // first.
    in.MoveTouch(2, {410, 600});
    in.MoveTouch(1, {45, 60});
    w.Step();
    EXPECT_EQ(in.MousePosition(), Vec2(45, 60));
    in.EndTouch(1);
    w.Step();
    EXPECT_TRUE(in.MouseButtonUp(0));

    in.simulateMouseWithTouches = false;
    in.BeginTouch(3, {1, 1});
    w.Step();
    EXPECT_FALSE(in.MouseButton(0));
}

TEST(InputTouch, BadFeedingIsLoggedAndIgnored) {
    test::TestWorld w;
    Input& in = w.input();
    in.MoveTouch(5, {1, 1});
    in.EndTouch(6);
    in.BeginTouch(1, {0, 0});
    in.BeginTouch(1, {5, 0});  // already down: taken as a move
    w.Step();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Input: палец 5 не касается экрана, движение пропущено"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Input: палец 6 не касается экрана, отпускание пропущено"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Input: палец 1 уже касается экрана, считаю движением"));
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).position, Vec2(5, 0));
}

TEST(InputTouch, TouchOutOfRangeGivesADefaultAndAWarning) {
    test::TestWorld w;
    w.Step();
    Touch t = Input::GetTouch(3);
    // Zero is also a valid finger id, so the default touch cannot be told from a real one by this
    // field; TouchCount() has to be checked first.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Input: касания с индексом 3 нет (касаний: 0)"));
}

TEST(InputTouch, DevicePresenceFollowsTheEngineOptions) {
    test::TestWorld w;  // desktop
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_FALSE(Input::touchSupported());
    w.input().SetTouchSupported(true);
    EXPECT_TRUE(Input::touchSupported());
}

}  // namespace
}  // namespace sky
