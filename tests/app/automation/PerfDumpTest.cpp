/*
 * Steps a test world three times and checks the dump's timing section: every pass by name and in
 * order with its costs, the frame total, the writes still waiting and the watchdog's limit.
 */
#include <gtest/gtest.h>

#include "app/automation/PerfDump.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

using namespace sky;

TEST(PerfDump, ListsEveryPassWithItsLastAndAverageCostAndTheWatchdog) {
    test::TestWorld w;
    w->hookWatchdogSeconds = 0.25;
    w.Step(3);
    nlohmann::ordered_json s = PerfDumpSection(w.world());
    EXPECT_EQ(s["framesMeasured"], 3);
    std::vector<std::string> keys;
    for (auto it = s["passes"].begin(); it != s["passes"].end(); ++it) {
        keys.push_back(it.key());
        EXPECT_TRUE(it.value()["lastUs"].is_number());
        EXPECT_GE(it.value()["averageUs"].get<double>(), 0);
    }
    // The ordered JSON type keeps insertion order, so this compares the order of the passes as
    // well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"input", "fixedSteps", "physics", "update", "routines", "tweens",
                                              "lateUpdate", "ui", "render"}));
    // Timings vary from run to run, so only a relation is checked: a frame cannot cost less than
    // one of its passes.
    EXPECT_GE(s["lastFrameUs"].get<double>(), s["passes"]["update"]["lastUs"].get<double>());
    EXPECT_EQ(s["pendingWrites"], 0);
    // Set in seconds above and reported in milliseconds: 0.25 becomes 250.
    EXPECT_EQ(s["hookWatchdogMs"], 250);
}
