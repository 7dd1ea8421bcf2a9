/*
 * Checks how AnalyticsSystem passes events to a primary and a secondary back end, using recorders
 * that keep what they receive. While a back end is installed, events must show up in its record at
 * once, whatever its start-up state. While none is installed they wait in a bounded queue, which
 * the next install replays in order. The tests drive the system through a TestWorld, then read the
 * recorders, the pending, dropped and failure counters and the captured log. Flags on the
 * recorders make them throw, and those exceptions must end up as counts and log lines.
 */
#include "platform/analytics/AnalyticsSystem.h"

#include <gtest/gtest.h>

#include "platform/analytics/RecordingPrimaryAnalyticsBackend.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
AnalyticsParams One(const std::string& key, AnalyticsValue v) { return {{key, std::move(v)}}; }

// Members initialise in the order they are declared: the world has to exist before its system is
// fetched, and the system before the recorders go in.
struct Fresh {
    test::TestWorld w;
    AnalyticsSystem& system = w.analytics();
    RecordingPrimaryAnalyticsBackend& primary = system.InstallPrimary<RecordingPrimaryAnalyticsBackend>();
    RecordingSecondaryAnalyticsBackend& secondary = system.InstallSecondary<RecordingSecondaryAnalyticsBackend>();
};
}  // namespace

// Nothing waits for a back end to finish starting: the SDKs take events at any time.
TEST(AnalyticsSystem, EventsReachEachBackEndAsTheyAreReportedEvenBeforeItsStartUp) {
    Fresh f;
    f.system.BeginPrimaryStartup();
    f.system.LogPrimary("a", One("n", int32_t{1}));
    f.system.ReportSecondary("a", One("n", int32_t{1}));
    f.system.SendSecondaryBuffer();
    ASSERT_EQ(f.primary.events.size(), 1u);
    EXPECT_EQ(f.primary.events[0].params, One("n", int32_t{1}));
    // The report and the flush share one list, so their order can be checked as well as their
    // number.
    ASSERT_EQ(f.secondary.calls.size(), 2u);
    EXPECT_EQ(f.secondary.calls[0].event.name, "a");
    EXPECT_TRUE(f.secondary.calls[1].isFlush);
    // Neither count can be negative, so a zero sum means both queues are empty.
    EXPECT_EQ(f.system.pendingPrimaryCount() + f.system.pendingSecondaryCount(), 0u);
    f.system.FinishPrimaryStartup();
    f.system.ActivateSecondary({"key", true});
    EXPECT_EQ(f.primary.events.size(), 1u) << "nothing is sent twice";
    EXPECT_EQ(f.secondary.calls.size(), 2u);
    ASSERT_EQ(f.secondary.activations.size(), 1u);
    EXPECT_TRUE(f.secondary.activations[0].firstActivationAsUpdate);
}

// Only a back end that is not there at all makes its events wait, for the next one.
TEST(AnalyticsSystem, AnAbsentBackEndsEventsWaitInOrderForTheNextOneInstalled) {
    test::TestWorld w;
    // A TestWorld comes with back ends already in place, so they have to be taken out before
    // anything will wait.
    w.analytics().RemovePrimary();
    w.analytics().RemoveSecondary();
    EXPECT_FALSE(w.analytics().hasPrimaryBackend());
    w.analytics().LogPrimary("a", {});
    w.analytics().RecordNonFatal("boom");
    w.analytics().ReportSecondary("a", {});
    w.analytics().SendSecondaryBuffer();
    w.analytics().SendSecondaryBuffer();  // a second waiting send adds nothing
    w.analytics().ReportSecondary("b", {});
    w.analytics().OnApplicationPause(true);
    EXPECT_FALSE(w.analytics().ActivateSecondary({}));
    // The event "a" and the non-fatal "boom" count together against the primary queue.
    EXPECT_EQ(w.analytics().pendingPrimaryCount(), 2u);
    // Three entries: report "a", one send, report "b". The pause and the refused activation are
    // not queued.
    EXPECT_EQ(w.analytics().pendingSecondaryCount(), 3u);

    // The waiting entries are replayed inside the install call, so the record is complete on the
    // next line.
    auto& primary = w.analytics().InstallPrimary<RecordingPrimaryAnalyticsBackend>();
    ASSERT_EQ(primary.events.size(), 1u);
    EXPECT_EQ(primary.events[0].name, "a");
    EXPECT_EQ(primary.nonFatals, std::vector<std::string>{"boom"});
    auto& secondary = w.analytics().InstallSecondary<RecordingSecondaryAnalyticsBackend>();
    ASSERT_EQ(secondary.calls.size(), 3u);
    EXPECT_EQ(secondary.calls[0].event.name, "a");
    EXPECT_TRUE(secondary.calls[1].isFlush);
    // The send kept its place between the two reports, so "b" is not part of the batch that was
    // flushed.
    EXPECT_EQ(secondary.calls[2].event.name, "b");
    EXPECT_EQ(w.analytics().pendingPrimaryCount() + w.analytics().pendingSecondaryCount(), 0u);
    w.analytics().LogPrimary("c", {});
    EXPECT_EQ(primary.events.back().name, "c");  // live from now on
}

TEST(AnalyticsSystem, ARestartedPrimaryStartUpHoldsNothing) {
    test::TestWorld w;
    auto& primary = w.primaryAnalytics();
    w.analytics().BeginPrimaryStartup();
    // Beginning again clears the started flag, yet the event logged next still goes straight
    // through.
    EXPECT_FALSE(w.analytics().primaryStarted());
    w.analytics().LogPrimary("live", {});
    ASSERT_EQ(primary.events.size(), 1u);
    w.analytics().FinishPrimaryStartup();
    EXPECT_TRUE(w.analytics().primaryStarted());
    EXPECT_EQ(primary.events.size(), 1u);
}

TEST(AnalyticsSystem, ThrowingBackEndsAreLoggedAndNeverReachTheCaller) {
    test::TestWorld w;
    auto& primary = w.primaryAnalytics();
    auto& secondary = w.secondaryAnalytics();
    primary.throwOnLogEvent = true;
    secondary.throwOnReport = true;
    secondary.throwOnFlush = true;
    EXPECT_NO_THROW({
        w.analytics().LogPrimary("e", {});
        w.analytics().ReportSecondary("e", {});
        w.analytics().SendSecondaryBuffer();
    });
    // One failure for each of the three throwing calls: the primary event, the secondary report
    // and the flush.
    EXPECT_EQ(w.analytics().failedCalls(), 3);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "primary back end down"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "secondary back end down"));

    // One back end down does not stop the other.
    secondary.throwOnReport = false;
    // A failure does not take the back end out of use: once it stops throwing, the next report
    // arrives.
    w.analytics().ReportSecondary("f", {});
    EXPECT_EQ(secondary.Events().back().name, "f");
}

TEST(AnalyticsSystem, RepeatedFailuresStopFillingTheLog) {
    test::TestWorld w;
    w.primaryAnalytics().throwOnLogEvent = true;
    for (int i = 0; i < 50; ++i) w.analytics().LogPrimary("e", {});
    EXPECT_EQ(w.analytics().failedCalls(), 50);
    // The counter goes on to 50 while the log stays at 11 entries or fewer.
    EXPECT_LE(w.log().Count("AnalyticsSystem"), 11);
}

TEST(AnalyticsSystem, AThrowingActivationStillLetsEventsThrough) {
    Fresh f;
    f.secondary.throwOnActivate = true;
    f.system.ReportSecondary("early", {});
    EXPECT_FALSE(f.system.ActivateSecondary({}));
    // The flag is set although the activation failed and returned false, so it does not tell
    // whether the activation succeeded.
    EXPECT_TRUE(f.system.secondaryActivated());
    ASSERT_EQ(f.secondary.Events().size(), 1u);
    EXPECT_EQ(f.secondary.Events()[0].name, "early");
}

TEST(AnalyticsSystem, AnAbsentBackEndKeepsABoundedQueue) {
    Fresh f;
    f.system.RemovePrimary();
    for (size_t i = 0; i < AnalyticsSystem::kMaxPending + 25; ++i) f.system.LogPrimary("e", {});
    // The 25 events beyond the limit are each counted as dropped while the queue stays at
    // kMaxPending, and the overflow message is logged once, not 25 times.
    EXPECT_EQ(f.system.pendingPrimaryCount(), AnalyticsSystem::kMaxPending);
    EXPECT_EQ(f.system.droppedEvents(), 25);
    EXPECT_EQ(f.w.log().Count("очередь событий переполнена"), 1);
}

TEST(AnalyticsSystem, NonFatalReportsReachTheCrashReporter) {
    test::TestWorld w;
    w.analytics().RecordNonFatal("boom");
    ASSERT_EQ(w.primaryAnalytics().nonFatals.size(), 1u);
    EXPECT_EQ(w.primaryAnalytics().nonFatals[0], "boom");
}
