#include "platform/analytics/AnalyticsSystem.h"

#include <gtest/gtest.h>

#include "platform/analytics/RecordingPrimaryAnalyticsBackend.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
AnalyticsParams One(const std::string& key, AnalyticsValue v) { return {{key, std::move(v)}}; }

struct Fresh {
    test::TestWorld w;
    AnalyticsSystem& system = w.analytics();
    RecordingPrimaryAnalyticsBackend& primary = system.InstallPrimary<RecordingPrimaryAnalyticsBackend>();
    RecordingSecondaryAnalyticsBackend& secondary = system.InstallSecondary<RecordingSecondaryAnalyticsBackend>();
};
}  // namespace

TEST(AnalyticsSystem, EventsBeforeStartUpWaitAndArriveInOrder) {
    Fresh f;
    f.system.LogPrimary("a", One("n", int32_t{1}));
    f.system.ReportSecondary("a", One("n", int32_t{1}));
    f.system.SendSecondaryBuffer();
    f.system.SendSecondaryBuffer();  // a second waiting send adds nothing
    f.system.LogPrimary("b", {});
    f.system.ReportSecondary("b", {});
    EXPECT_TRUE(f.primary.events.empty());
    EXPECT_TRUE(f.secondary.calls.empty());
    EXPECT_EQ(f.system.pendingPrimaryCount(), 2u);
    EXPECT_EQ(f.system.pendingSecondaryCount(), 3u);

    f.system.FinishPrimaryStartup();
    ASSERT_EQ(f.primary.events.size(), 2u);
    EXPECT_EQ(f.primary.events[0].name, "a");
    EXPECT_EQ(f.primary.events[0].params, One("n", int32_t{1}));
    EXPECT_EQ(f.primary.events[1].name, "b");

    f.system.ActivateSecondary({"key", true});
    ASSERT_EQ(f.secondary.activations.size(), 1u);
    EXPECT_TRUE(f.secondary.activations[0].firstActivationAsUpdate);
    ASSERT_EQ(f.secondary.calls.size(), 3u);
    EXPECT_EQ(f.secondary.calls[0].event.name, "a");
    EXPECT_TRUE(f.secondary.calls[1].isFlush);
    EXPECT_EQ(f.secondary.calls[2].event.name, "b");
    EXPECT_EQ(f.system.pendingPrimaryCount() + f.system.pendingSecondaryCount(), 0u);

    f.system.LogPrimary("c", {});
    EXPECT_EQ(f.primary.events.back().name, "c");  // live from now on
}

TEST(AnalyticsSystem, ARestartedPrimaryStartUpHoldsEventsAgain) {
    test::TestWorld w;
    auto& primary = w.primaryAnalytics();
    w.analytics().BeginPrimaryStartup();
    w.analytics().LogPrimary("held", {});
    EXPECT_TRUE(primary.events.empty());
    w.analytics().FinishPrimaryStartup();
    ASSERT_EQ(primary.events.size(), 1u);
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
    EXPECT_EQ(w.analytics().failedCalls(), 3);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "primary back end down"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "secondary back end down"));

    // One back end down does not stop the other.
    secondary.throwOnReport = false;
    w.analytics().ReportSecondary("f", {});
    EXPECT_EQ(secondary.Events().back().name, "f");
}

TEST(AnalyticsSystem, RepeatedFailuresStopFillingTheLog) {
    test::TestWorld w;
    w.primaryAnalytics().throwOnLogEvent = true;
    for (int i = 0; i < 50; ++i) w.analytics().LogPrimary("e", {});
    EXPECT_EQ(w.analytics().failedCalls(), 50);
    EXPECT_LE(w.log().Count("AnalyticsSystem"), 11);
}

TEST(AnalyticsSystem, AThrowingActivationStillLetsEventsThrough) {
    Fresh f;
    f.secondary.throwOnActivate = true;
    f.system.ReportSecondary("early", {});
    EXPECT_FALSE(f.system.ActivateSecondary({}));
    EXPECT_TRUE(f.system.secondaryActivated());
    ASSERT_EQ(f.secondary.Events().size(), 1u);
    EXPECT_EQ(f.secondary.Events()[0].name, "early");
}

TEST(AnalyticsSystem, ABackEndThatNeverStartsKeepsABoundedQueue) {
    Fresh f;
    for (size_t i = 0; i < AnalyticsSystem::kMaxPending + 25; ++i) f.system.LogPrimary("e", {});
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
