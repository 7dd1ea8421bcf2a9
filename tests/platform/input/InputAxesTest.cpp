/*
 * Feeds key, mouse and wheel events into the input system and reads them back as named axes and
 * buttons. Events are queued between frames and a Step turns them into that frame's state, so a
 * test steps before it reads. Held state lasts across frames, while mouse deltas and the down and
 * up edges belong to a single frame. Unknown names give a neutral value and one warning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// One row of the table below: the keys held together, the axis to read and its value.
struct KeyAxisCase {
    std::vector<const char*> held;
    const char* axis;
    float expected;
};

class KeyAxes : public ::testing::TestWithParam<KeyAxisCase> {};

TEST_P(KeyAxes, ReadHeldKeysUnsmoothed) {
    const auto& c = GetParam();
    test::TestWorld w;
    for (const char* k : c.held) w.input().HoldKey(k);
    w.Step();
    // Exact comparison is fine, since the table holds only -1, 0 and 1.
    EXPECT_EQ(w.input().AxisRaw(c.axis), c.expected);
    // Unsmoothed: the very first frame already reads the full value.
    EXPECT_EQ(Input::GetAxis(c.axis), c.expected);
}

// Opposite keys cancel to 0, two keys for the same direction still give 1 and not 2, and keys of
// the other axis have no effect.
INSTANTIATE_TEST_SUITE_P(Cases, KeyAxes,
                         ::testing::Values(KeyAxisCase{{}, "Horizontal", 0}, KeyAxisCase{{"d"}, "Horizontal", 1},
                                           KeyAxisCase{{"a"}, "Horizontal", -1},
                                           KeyAxisCase{{"right"}, "Horizontal", 1},
                                           KeyAxisCase{{"left"}, "Horizontal", -1},
                                           KeyAxisCase{{"a", "d"}, "Horizontal", 0},
                                           KeyAxisCase{{"d", "right"}, "Horizontal", 1},
                                           KeyAxisCase{{"w"}, "Vertical", 1}, KeyAxisCase{{"s"}, "Vertical", -1},
                                           KeyAxisCase{{"up"}, "Vertical", 1},
                                           KeyAxisCase{{"down"}, "Vertical", -1},
                                           KeyAxisCase{{"w", "d"}, "Vertical", 1},
                                           KeyAxisCase{{"w", "s"}, "Vertical", 0}));

TEST(InputAxes, MouseAxesScaleTheFrameDeltaBySensitivity) {
    test::TestWorld w;
    Input& in = w.input();
    // Placed and stepped first, so the jump to this position isn't part of the movement measured
    // below.
    in.SetMousePosition({500, 500});
    w.Step();
    in.MoveMouse({25, -10});
    in.AddWheel({0, 2});
    w.Step();
    // The starting sensitivity works out at 0.1: 25 becomes 2.5, -10 becomes -1 and a wheel move
    // of 2 becomes 0.2.
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(in.Axis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(in.Axis("Mouse ScrollWheel"), 0.2f);
    // Applied when the axis is read, so the same frame's delta of 25 now reads 25 without another
    // step. AxisRaw is scaled too.
    in.mouseSensitivity = 1.0f;
    EXPECT_FLOAT_EQ(in.AxisRaw("Mouse X"), 25.0f);
    // A frame without movement reads 0; the last delta isn't carried over.
    w.Step();
    EXPECT_EQ(in.Axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.Axis("Mouse ScrollWheel"), 0.0f);
}

TEST(InputAxes, UnknownAxisReadsZeroAndWarnsOnce) {
    test::TestWorld w;
    w.Step();
    EXPECT_EQ(w.input().Axis("Sideways"), 0.0f);
    EXPECT_EQ(w.input().Axis("Sideways"), 0.0f);
    // Two reads, one warning: code that asks in each frame would otherwise flood the log.
    EXPECT_EQ(w.log().Count("Input: ось 'Sideways' не настроена"), 1);
}

TEST(InputButtons, JumpFollowsSpace) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldKey("space");
    w.Step();
    EXPECT_TRUE(in.ButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    // The key is still held, but the down edge lasted just the one frame.
    w.Step();
    EXPECT_FALSE(in.ButtonDown("Jump"));
    EXPECT_TRUE(in.Button("Jump"));
    in.ReleaseKey("space");
    w.Step();
    EXPECT_TRUE(in.ButtonUp("Jump"));
    EXPECT_FALSE(in.Button("Jump"));
}

TEST(InputButtons, ASecondBindingDoesNotPressAgainWhileTheFirstIsHeld) {
    test::TestWorld w;
    Input& in = w.input();
    in.HoldKey("left ctrl");
    w.Step();
    EXPECT_TRUE(in.ButtonDown("Fire1"));
    // The button counts as held while any of its bindings is. Edges come from that combined state,
    // so a second binding pressed on top gives no new down edge.
    in.HoldMouseButton(0);
    w.Step();
    EXPECT_FALSE(in.ButtonDown("Fire1"));
    in.ReleaseKey("left ctrl");
    w.Step();
    EXPECT_FALSE(in.ButtonUp("Fire1"));  // the mouse still holds it
    EXPECT_TRUE(in.Button("Fire1"));
}

TEST(InputButtons, UnknownButtonReadsFalseAndWarnsOnce) {
    test::TestWorld w;
    w.Step();
    EXPECT_FALSE(w.input().Button("Dash"));
    EXPECT_FALSE(w.input().ButtonDown("Dash"));
    // Button and ButtonDown share the one warning for a name.
    EXPECT_EQ(w.log().Count("Input: кнопка 'Dash' не настроена"), 1);
}

}  // namespace
}  // namespace sky
