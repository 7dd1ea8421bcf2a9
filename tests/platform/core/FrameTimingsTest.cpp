/*
 * Runs components that burn a known minimum of time in one hook, then checks where the world books
 * that time. The first tests read the per-pass frame timings and their names; the last reads the
 * warning that the hook watchdog logs. Assertions on measured time are lower bounds or
 * comparisons, because real elapsed time varies from run to run.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

using namespace sky;
using sky::test::TestWorld;

namespace {

// Busy until the clock has visibly moved, so its pass and its hook cost something.
void Spin() {
    // A busy wait, unlike a sleep, keeps the hook working for at least the 200 microseconds that
    // the tests below rely on.
    const auto start = FrameTimings::Clock::now();
    while (FrameTimings::Clock::now() - start < std::chrono::microseconds(200)) {
    }
}

struct SlowUpdate : Component {
    void Update() override { Spin(); }
};

struct SlowLate : Component {
    void LateUpdate() override { Spin(); }
};

}  // namespace

TEST(FrameTimings, EachPassIsChargedWithItsOwnWorkAndTheFrameIsTheirSum) {
    TestWorld w;
    w->CreateObject("Slow")->AddComponent<SlowUpdate>();
    w->CreateObject("Late")->AddComponent<SlowLate>();
    w.Step(2);
    w.Step();  // closes the second frame
    const FrameTimings& t = w->frameTimings;
    EXPECT_EQ(t.framesMeasured(), 3);
    EXPECT_GE(t.lastSeconds(FramePass::Update), 200e-6);
    EXPECT_GE(t.lastSeconds(FramePass::LateUpdate), 200e-6);
    // No tween is running, so a larger figure here would mean that another pass's work was charged
    // to this one.
    EXPECT_LT(t.lastSeconds(FramePass::Tweens), t.lastSeconds(FramePass::Update));
    EXPECT_EQ(t.lastSeconds(FramePass::Render), 0) << "nothing is drawn headless";
    double sum = 0;
    for (size_t i = 0; i < kFramePassCount; ++i) sum += t.lastSeconds(static_cast<FramePass>(i));
    EXPECT_DOUBLE_EQ(t.lastTotalSeconds(), sum);
    EXPECT_GT(t.averageSeconds(FramePass::Update), 0);
}

TEST(FrameTimings, TheNamesAreTheDumpsKeys) {
    const char* expected[] = {"input", "fixedSteps", "physics", "update", "routines",
                              "tweens", "lateUpdate", "ui", "render"};
    // The position in the list is the enum value, so reordering the passes fails here as well as
    // renaming them.
    for (size_t i = 0; i < kFramePassCount; ++i) EXPECT_STREQ(FramePassName(static_cast<FramePass>(i)), expected[i]);
}

// Off by default and quiet under a generous threshold; below the hook's cost it names
// the component, its object and the hook.
TEST(HookWatchdog, NamesOnlyTheHooksOverItsThreshold) {
    struct Case {
        double thresholdSeconds;
        bool named;
    };
    // A threshold of 0 turns the watchdog off, 60 s is far above the 200 microsecond spin, and 50
    // microseconds is well below it.
    for (const Case c : {Case{0, false}, Case{60, false}, Case{50e-6, true}}) {
        SCOPED_TRACE(c.thresholdSeconds);
        TestWorld w;
        w->hookWatchdogSeconds = c.thresholdSeconds;
        GameObject* parent = w->CreateObject("City");
        w->CreateObject("Slow", parent)->AddComponent<SlowUpdate>();
        w.Step();
        // The expected text stops before the measured time, which differs on each run.
        EXPECT_EQ(w.log().Contains(LogLevel::Warning, "World: SlowUpdate на City/Slow: Update занял"), c.named);
        if (!c.named) {
            // Searching for the verb alone makes a warning about some other hook fail the quiet
            // cases too.
            EXPECT_FALSE(w.log().Contains("занял"));
        }
    }
}
