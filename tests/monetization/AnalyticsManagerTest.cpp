/*
 * Checks the analytics behaviour that a table of single calls cannot show: durations over game
 * time, the filtering of custom events, repeated keys, back ends that throw, duplicate managers
 * and pausing. Except for the text format test, which calls a static function, each test puts a
 * manager into a fresh world and reads the recording back ends afterwards. Tests of durations
 * choose a frame length of 0.5 s, so that elapsed times come out as exact numbers.
 */
#include "monetization/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/RecordingPrimaryAnalyticsBackend.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
// Returns the first value with this key, or null when there is none. The tests dereference the
// result directly, so they ask only for keys the event must have. The pointer refers into params,
// which therefore has to outlive it.
const AnalyticsValue* Find(const AnalyticsParams& params, const std::string& key) {
    for (const auto& p : params)
        if (p.key == key) return &p.value;
    return nullptr;
}
}  // namespace

// The clock is moved to 10 s before the step starts, so a report of absolute time in place of
// elapsed time would show. Five frames of 0.5 s give 2.5; three more, measured from the same
// start, give 4.0.
TEST(AnalyticsManager, TimedStepsReportGameTimeSinceTheirStart) {
    test::TestWorld w(0.5);
    auto* a = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    w.Step(20);
    ASSERT_DOUBLE_EQ(w->time.time, 10.0);
    a->StartTutorialStep(3);
    w.Step(5);
    a->LogTutorialStepComplete(3);
    w.Step(3);
    a->LogTutorialStepComplete(3);  // the start stays: time since the same start
    auto events = w.secondaryAnalytics().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<int32_t>(*Find(events[0].params, "step_index")), 3);
    EXPECT_FLOAT_EQ(std::get<float>(*Find(events[0].params, "completion_time")), 2.5f);
    EXPECT_FLOAT_EQ(std::get<float>(*Find(events[1].params, "completion_time")), 4.0f);
    // Each step has its own tracker, keyed by its index, and reporting does not remove it.
    EXPECT_EQ(a->_timeTrackers.count("tutorial_step_3"), 1u);
}

TEST(AnalyticsManager, CharacterSelectionTimeRunsFromItsStartAndIsScaled) {
    test::TestWorld w(0.5);
    auto* a = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    a->StartCharacterSelection();
    w->time.timeScale = 0.5;
    w.Step(4);  // 2 s of real time, 1 s of game time
    a->LogCharacterSelected("Model1", "Skye");
    auto events = w.secondaryAnalytics().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<float>(*Find(events[0].params, "selection_time")), 1.0f);
}

// Seven parameters go in and five come out: the boolean and the empty value are dropped, and the
// rest keep their order.
TEST(AnalyticsManager, CustomEventsKeepTextAndNumbersSkipTheRestAndReachOnlyThePrimary) {
    test::TestWorld w;
    auto* a = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    a->LogCustomEvent("bare");
    a->LogCustomEvent("mixed", CustomEventParameters{{"s", std::string("x")},
                                                     {"flag", true},
                                                     {"f", 1.5f},
                                                     {"none", std::monostate{}},
                                                     {"i", int32_t{7}},
                                                     {"l", int64_t{1} << 40},
                                                     {"d", 0.25}});
    auto& primary = w.primaryAnalytics();
    ASSERT_EQ(primary.events.size(), 2u);
    EXPECT_EQ(primary.events[0].name, "bare");
    EXPECT_TRUE(primary.events[0].params.empty());
    // Numbers arrive widened: the float as a double, the 32-bit 7 as a 64-bit integer. The value 1
    // << 40 does not fit in 32 bits, so a narrowing on the way would be noticed.
    AnalyticsParams expected{{"s", std::string("x")}, {"f", 1.5}, {"i", int64_t{7}}, {"l", int64_t{1} << 40},
                             {"d", 0.25}};
    EXPECT_EQ(primary.events[1].params, expected);
    EXPECT_TRUE(w.secondaryAnalytics().calls.empty());
}

TEST(AnalyticsManager, TwoReportsShareTheWinsEventNameWithTheirOwnKeys) {
    test::TestWorld w;
    auto* a = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    a->LogWinsBonus(5);
    a->LogWinsCollected(5, "Tower");
    auto& calls = w.secondaryAnalytics().calls;
    // Two events and one flush. LogWinsBonus does not flush, so the second event follows the first
    // directly.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].event.name, "wins_bonus_collected");
    EXPECT_EQ(calls[0].event.params[0].key, "wins");
    EXPECT_EQ(calls[1].event.name, "wins_bonus_collected");
    EXPECT_EQ(calls[1].event.params[0].key, "Wins_count");
    EXPECT_TRUE(calls[2].isFlush);
}

// The second Hats overwrites Cap with Crown at index 0 and adds no third entry, so Shoes stays
// second.
TEST(AnalyticsManager, RepeatedCustomisationKeyKeepsItsPlaceAndTakesTheLastValue) {
    test::TestWorld w;
    auto* a = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    a->LogCustomization({{"Hats", "Cap"}, {"Shoes", "Boots"}, {"Hats", "Crown"}});
    AnalyticsParams expected{{"Hats", std::string("Crown")}, {"Shoes", std::string("Boots")}};
    EXPECT_EQ(w.secondaryAnalytics().Events().at(0).params, expected);
}

// Floats print in their short form, so 0.1f is 0.1 without the digits a conversion to double would
// show. Whole values have no decimal point, large ones use an exponent with a sign, and booleans
// start with a capital.
TEST(AnalyticsManager, PrimaryTextIsInvariant) {
    EXPECT_EQ(AnalyticsManager::PrimaryText(int32_t{-42}), "-42");
    EXPECT_EQ(AnalyticsManager::PrimaryText(0.1f), "0.1");
    EXPECT_EQ(AnalyticsManager::PrimaryText(1234567.0f), "1234567");
    EXPECT_EQ(AnalyticsManager::PrimaryText(1e20f), "1E+20");
    EXPECT_EQ(AnalyticsManager::PrimaryText(true), "True");
    EXPECT_EQ(AnalyticsManager::PrimaryText(std::string("a b")), "a b");
}

// All three failure switches are on at once, and the calls cover events with a flush as well as a
// custom event that goes to the primary alone. The exceptions must end up as a count and an error
// line, not in the caller.
TEST(AnalyticsManager, ThrowingBackEndsDoNotBreakTheCaller) {
    test::TestWorld w;
    auto* a = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    w.primaryAnalytics().throwOnLogEvent = true;
    w.secondaryAnalytics().throwOnReport = true;
    w.secondaryAnalytics().throwOnFlush = true;
    EXPECT_NO_THROW({
        a->LogLevelStart(1, "City");
        a->LogAdImpression("p", "s", "u", "f", 1.0);
        a->LogCustomEvent("c");
    });
    EXPECT_GT(w.analytics().failedCalls(), 0);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "AnalyticsSystem"));
}

TEST(AnalyticsManager, ADuplicateDestroysItselfAndTheFirstSurvivesSceneLoads) {
    test::TestWorld w;
    auto* first = w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    GameObject* second = w->CreateObject("Analytics2");
    second->AddComponent<AnalyticsManager>();
    // Gives the duplicate a frame in which to be destroyed before the instance is checked.
    w.Step();
    EXPECT_EQ(AnalyticsManager::Instance(), first);
    // The new scene is empty, so an instance found afterwards can only be the one carried over.
    w->LoadScene([](World&) {});
    EXPECT_EQ(AnalyticsManager::Instance(), first);
}

TEST(AnalyticsManager, PausingSendsTheSecondaryBufferOnwards) {
    test::TestWorld w;
    w->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    // The pause must reach the secondary back end exactly once, with the flag unchanged.
    w->SendApplicationPause(true);
    ASSERT_EQ(w.secondaryAnalytics().pauses.size(), 1u);
    EXPECT_TRUE(w.secondaryAnalytics().pauses[0]);
}
