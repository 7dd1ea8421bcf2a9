/*
 * Checks that a ScriptedInput queue feeds Input on the right frames. Steps are chained on
 * w.script() and played as the world is stepped, so the tests compare whole frame sequences. Wait
 * sets where the next step starts, and done() reports an empty queue.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// One character per frame: D down, H held, U up, . nothing.
std::string Record(test::TestWorld& w, const char* key, int frames) {
    std::string s;
    for (int i = 0; i < frames; ++i) {
        w.Step();
        Input& in = w.input();
        // The edges are tested before the held state because a key that went down this frame also
        // reads as held and would otherwise be recorded as H.
        s += in.KeyDown(key) ? 'D' : in.KeyUp(key) ? 'U' : in.Key(key) ? 'H' : '.';
    }
    return s;
}

TEST(ScriptedInput, StepsRunAtTheirFrames) {
    test::TestWorld w;
    // The wait counts from the start of the tap, not its end: down on frame 1 plus 3 puts the hold
    // on frame 4. Held for 3 frames, it comes up on frame 7.
    w.script().Tap("space").Wait(3).Hold("space", 3);
    EXPECT_EQ(Record(w, "space", 9), "DU.DHHU..");
    EXPECT_TRUE(w.script().done());
}

TEST(ScriptedInput, AScriptQueuedLaterStartsAtTheNextFrame) {
    test::TestWorld w;
    w.script().Tap("x");
    w.Step(10);
    w.script().Tap("x");
    EXPECT_EQ(Record(w, "x", 3), "DU.");
}

TEST(ScriptedInput, SwipeReportsEveryPhase) {
    test::TestWorld w;
    w.script().Swipe(3, {0, 0}, {100, 0}, 4);
    std::string phases;
    float travelled = 0;
    for (int i = 0; i < 7; ++i) {
        w.Step();
        Input& in = w.input();
        if (in.TouchCount() == 0) {
            phases += '-';
            continue;
        }
        Touch t = in.TouchAt(0);
        EXPECT_EQ(t.fingerId, 3);
        travelled += t.deltaPosition.x;
        phases += TouchPhaseName(t.phase)[0];
    }
    // Four moves lie between the Began and Ended frames, so the swipe fills six frames and the
    // seventh has no touch.
    EXPECT_EQ(phases, "BMMMME-");
    EXPECT_FLOAT_EQ(travelled, 100.0f);
}

TEST(ScriptedInput, ClickAndTypeReachTheInput) {
    test::TestWorld w;
    w.script().Click({30, 40}, 1).Type("ok");
    w.Step();
    EXPECT_TRUE(w.input().MouseButtonDown(1));
    EXPECT_EQ(w.input().MousePosition(), Vec2(30, 40));
    w.Step();
    EXPECT_TRUE(w.input().MouseButtonUp(1));
    EXPECT_EQ(w.input().InputString(), "ok");
}

TEST(ScriptedInput, CustomStepsAndClear) {
    test::TestWorld w;
    int runs = 0;
    w.script().Do([&](Input&) { ++runs; }).Wait(5).Do([&](Input&) { ++runs; });
    w.Step(2);
    EXPECT_EQ(runs, 1);
    w.script().Clear();
    w.Step(10);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w.script().done());
}

}  // namespace
}  // namespace sky
