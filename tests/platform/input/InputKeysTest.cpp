/*
 * Checks how Input turns fed key, mouse, wheel and text events into per-frame state. Feeding only
 * queues a change; w.Step() starts the next frame, where a press reads as down and held, then as
 * held alone, and a release reads as up for a single frame. The later tests cover the static
 * accessors, which go through Input::Current(), and the behaviour on bad names, unknown buttons
 * and a missing world.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// One key's three readings in one frame, compared as a whole so that a wrong combination fails
// even when a single flag is right. The stream operator below lets a failed expectation print the
// flags by name.
struct Edge {
    bool held, down, up;
    bool operator==(const Edge&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Edge& e) {
    return os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}
Edge KeyEdge(const Input& in, const char* key) { return {in.Key(key), in.KeyDown(key), in.KeyUp(key)}; }

TEST(InputKeys, KeyDownHoldsForExactlyOneFrame) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldKey("w");
    w.Step();
    EXPECT_EQ(KeyEdge(in, "w"), (Edge{true, true, false}));
    w.Step();
    EXPECT_EQ(KeyEdge(in, "w"), (Edge{true, false, false}));
    w.Step(5);
    EXPECT_EQ(KeyEdge(in, "w"), (Edge{true, false, false}));
    in.ReleaseKey("w");
    w.Step();
    EXPECT_EQ(KeyEdge(in, "w"), (Edge{false, false, true}));
    w.Step();
    EXPECT_EQ(KeyEdge(in, "w"), (Edge{false, false, false}));
}

TEST(InputKeys, PressKeyIsHeldForOneFrameThenReleased) {
    test::TestWorld w;
    Input& in = w.input();
    in.PressKey("space");
    w.Step();
    EXPECT_EQ(KeyEdge(in, "space"), (Edge{true, true, false}));
    w.Step();
    EXPECT_EQ(KeyEdge(in, "space"), (Edge{false, false, true}));
    w.Step();
    EXPECT_EQ(KeyEdge(in, "space"), (Edge{false, false, false}));
}

TEST(InputKeys, PressAndReleaseBetweenFramesAreShownOnConsecutiveFrames) {
    test::TestWorld w;
    Input& in = w.input();
    // Two taps before one frame: each shows as its own down and up.
    in.HoldKey("a");
    in.ReleaseKey("a");
    in.HoldKey("a");
    in.ReleaseKey("a");
    std::vector<Edge> seen;
    // Each frame takes one change of the key, so hold, release, hold, release need four frames:
    // down, up, down, up. The fifth frame shows that nothing is left in the queue.
    for (int i = 0; i < 5; ++i) {
        w.Step();
        seen.push_back(KeyEdge(in, "a"));
    }
    std::vector<Edge> expected = {{true, true, false}, {false, false, true}, {true, true, false},
                                  {false, false, true}, {false, false, false}};
    EXPECT_EQ(seen, expected);
}

TEST(InputKeys, RepeatedHoldIsNotANewPress) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldKey("d");
    w.Step();
    in.HoldKey("d");  // key repeat from the platform
    w.Step();
    EXPECT_EQ(KeyEdge(in, "d"), (Edge{true, false, false}));
}

TEST(InputKeys, NamesAreCaseInsensitive) {
    test::TestWorld w;
    w.input().HoldKey("Left Shift");
    w.Step();
    EXPECT_TRUE(w.input().Key("left shift"));
    // The static accessors find the same Input through the current world, so the name given to the
    // member call above must match here in another case too.
    EXPECT_TRUE(Input::GetKey("LEFT SHIFT"));
    EXPECT_TRUE(Input::GetKeyDown("left shift"));
    EXPECT_FALSE(Input::GetKey("right shift"));
}

TEST(InputKeys, StaticAccessorsReadTheCurrentWorld) {
    test::TestWorld w;
    EXPECT_EQ(Input::Current(), &w.input());
    w.input().HoldKey("escape");
    w.input().HoldMouseButton(1);
    w.Step();
    EXPECT_TRUE(Input::GetKey("escape"));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    w.Step();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST(InputKeys, MouseButtonsHaveTheSameEdges) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldMouseButton(0);
    w.Step();
    EXPECT_TRUE(in.MouseButtonDown(0));
    EXPECT_TRUE(in.MouseButton(0));
    EXPECT_FALSE(in.MouseButton(1));
    w.Step();
    EXPECT_FALSE(in.MouseButtonDown(0));
    in.ReleaseMouseButton(0);
    w.Step();
    EXPECT_TRUE(in.MouseButtonUp(0));
    EXPECT_FALSE(in.MouseButton(0));
    in.PressMouseButton(2);
    w.Step();
    EXPECT_TRUE(in.MouseButtonDown(2));
    w.Step();
    EXPECT_TRUE(in.MouseButtonUp(2));
}

TEST(InputKeys, UnknownMouseButtonReadsFalseAndWarnsOnce) {
    test::TestWorld w;
    w.input().HoldMouseButton(9);
    w.Step();
    EXPECT_FALSE(w.input().MouseButton(9));
    EXPECT_FALSE(w.input().MouseButton(-2));
    // Number 9 is both fed and read, yet its message is counted once; -2 is a different number and
    // gets a message of its own.
    EXPECT_EQ(w.log().Count("Input: нет кнопки мыши с номером 9"), 1);
    EXPECT_EQ(w.log().Count("Input: нет кнопки мыши с номером -2"), 1);
}

TEST(InputKeys, MousePositionAndDeltaSumWhatWasFedSinceTheLastFrame) {
    test::TestWorld w;
    Input& in = w.input();
    in.SetMousePosition({100, 200});
    w.Step();
    in.SetMousePosition({110, 190});
    in.SetMousePosition({130, 195});
    // An absolute position replaces the last one and a relative move adds to it: (130, 195) + (5,
    // 5) = (135, 200). The delta runs from the previous frame's (100, 200), giving (35, 0), so the
    // dip to y = 190 in between leaves no trace.
    in.MoveMouse({5, 5});
    w.Step();
    EXPECT_EQ(in.MousePosition(), Vec2(135, 200));
    EXPECT_EQ(in.MouseDelta(), Vec2(35, 0));
    w.Step();
    EXPECT_EQ(in.MouseDelta(), Vec2(0, 0));
    EXPECT_EQ(Input::mousePosition(), Vec2(135, 200));
}

TEST(InputKeys, WheelAndTextLastOneFrame) {
    test::TestWorld w;
    Input& in = w.input();
    in.AddWheel({0, 1});
    // Wheel steps fed before the same frame add up, 1 + 2 = 3, and the sum is gone one frame
    // later.
    in.AddWheel({0, 2});
    in.TypeText("hé");
    w.Step();
    EXPECT_EQ(in.MouseScrollDelta(), Vec2(0, 3));
    EXPECT_EQ(in.InputString(), "hé");
    w.Step();
    EXPECT_EQ(in.MouseScrollDelta(), Vec2(0, 0));
    EXPECT_EQ(in.InputString(), "");
}

TEST(InputKeys, ReleaseAllLetsGoOfEverything) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldKey("w");
    in.HoldMouseButton(0);
    in.BeginTouch(3, {10, 10});
    w.Step();
    // Letting go is queued like any other event and shows after the next Step. Keys and buttons
    // get a normal up, but the finger ends as Canceled rather than Ended, so it can be told from a
    // real lift.
    in.ReleaseAll();
    w.Step();
    EXPECT_TRUE(in.KeyUp("w"));
    EXPECT_TRUE(in.MouseButtonUp(0));
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Canceled);
    w.Step();
    EXPECT_FALSE(in.AnyKey());
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputKeys, EmptyKeyNameIsSkippedWithAWarning) {
    test::TestWorld w;
    w.input().HoldKey("");
    w.Step();
    EXPECT_FALSE(w.input().AnyKey());
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Input: пустое имя клавиши пропущено"));
}

// This relies on every earlier TestWorld having been destroyed with its test; one still alive
// would be the current world and the first expectation would fail.
TEST(InputKeys, WithoutAWorldTheStaticsReturnDefaults) {
    // No TestWorld alive: nothing is current.
    EXPECT_EQ(Input::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey("w"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::mousePresent());
}

TEST(InputKeys, AnInputWithoutAWorldAdvancesOnBeginFrame) {
    // With no world to count frames, BeginFrame() called by hand does what w.Step() does
    // elsewhere: the first call shows the down, the second leaves the key merely held.
    Input in;
    in.HoldKey("q");
    in.BeginFrame();
    EXPECT_TRUE(in.KeyDown("q"));
    in.BeginFrame();
    EXPECT_FALSE(in.KeyDown("q"));
    EXPECT_TRUE(in.Key("q"));
}

TEST(InputKeys, EnsureFrameComputesOncePerWorldFrame) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldKey("e");
    w.Step();
    // Were the frame computed again here, the one-frame down would already have turned into a
    // plain hold.
    in.EnsureFrame();  // a second system asking in the same frame changes nothing
    EXPECT_TRUE(in.KeyDown("e"));
}

}  // namespace
}  // namespace sky
