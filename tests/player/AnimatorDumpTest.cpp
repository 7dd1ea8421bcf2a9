/*
 * Reads the player's animator state as JSON, first at rest and then while running, and checks that
 * a world without a player gives null.
 */
#include "player/AnimatorDump.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "player/PlayerScene.h"

namespace sky::test {
namespace {

TEST(AnimatorDump, TheStateAndEveryParameter) {
    PlayerScene s;
    auto d = AnimatorDumpSection(s.w.world());
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["model"], "Blocky");
    EXPECT_EQ(d["state"], "Idle");
    EXPECT_EQ(d["parameters"].size(), 13u);
    EXPECT_TRUE(d["parameters"]["isIdle"].get<bool>());
    s.w.input().HoldKey("w");
    s.w.input().HoldKey("left shift");
    // Half a second of held keys lets the animator leave Idle; d is a snapshot, so it is taken
    // again afterwards.
    s.w.Advance(0.5);
    d = AnimatorDumpSection(s.w.world());
    EXPECT_EQ(d["state"], "Locomotion");
    EXPECT_TRUE(d["parameters"]["isRunning"].get<bool>());
    EXPECT_EQ(d["parameters"]["SpeedVariation"].get<double>(), 1);
    EXPECT_FALSE(d["isSwitchingIdle"].get<bool>());
}

TEST(AnimatorDump, NullWithoutAPlayer) {
    TestWorld w;
    EXPECT_TRUE(AnimatorDumpSection(w.world()).is_null());
}

}  // namespace
}  // namespace sky::test
