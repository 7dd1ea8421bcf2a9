/*
 * Checks how analytics comes up around the first scene: when the primary back end is initialised,
 * when the secondary one is activated, and where events go before either has finished. The tests
 * put recording back ends into a TestWorld, script them before a scene is loaded, then log events
 * through AnalyticsManager::Instance() and step frames so that the dependency check can advance.
 * The assertions read what the back ends recorded, along with the log and the stored preferences.
 * Events and initialisation are asserted separately, since an event must not depend on how the
 * check ends.
 */
#include <gtest/gtest.h>

#include "monetization/AnalyticsManager.h"
#include "monetization/PrimaryAnalyticsManager.h"
#include "monetization/SecondaryAnalyticsActivator.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/RecordingPrimaryAnalyticsBackend.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/device/DeploymentSettings.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
// Members are initialised in the order they are declared, so w has to stay first: both references
// are taken from its analytics system. They are only references and must not be used after w is
// gone.
struct Startup {
    test::TestWorld w;
    RecordingPrimaryAnalyticsBackend& primary = w.analytics().InstallPrimary<RecordingPrimaryAnalyticsBackend>();
    RecordingSecondaryAnalyticsBackend& secondary =
        w.analytics().InstallSecondary<RecordingSecondaryAnalyticsBackend>();

    // The scene's two analytics objects, as the first scene places them.
    void BuildScene(bool enabled = true) {
        // The flag is set inside the load callback, straight after the component is added, so it
        // is in place before LoadScene returns.
        w->LoadScene([enabled](World& world) {
            world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
            world.CreateObject("PrimaryAnalytics")->AddComponent<PrimaryAnalyticsManager>()->_analyticsEnabled =
                enabled;
        });
    }
};
}  // namespace

// The manager does not wait for the dependency check: events go out while it runs.
TEST(AnalyticsStartup, EventsDuringTheDependencyCheckReachTheBackEndAtOnce) {
    Startup s;
    // Three polls keep the check open during the two log calls below, which run before the test
    // steps a frame.
    s.primary.pollsUntilReady = 3;
    SecondaryAnalyticsActivator::ActivateBeforeSceneLoad(s.w.world());
    s.BuildScene();
    AnalyticsManager::Instance()->LogLevelStart(1, "City");
    AnalyticsManager::Instance()->LogTutorial(0, "Go");
    EXPECT_FALSE(s.primary.initialized);
    // ASSERT stops the test here if an event is missing; the next two lines index the vector and
    // would read past its end.
    ASSERT_EQ(s.primary.events.size(), 2u);
    EXPECT_EQ(s.primary.events[0].name, "level_start");
    EXPECT_EQ(s.primary.events[1].name, "tutorial");
    EXPECT_EQ(s.secondary.Events().size(), 2u);
    // Four frames outlast the three polls, so the check ends and initialisation follows. The event
    // count further down must still be 2, which shows that finishing the check does not replay
    // them.
    s.w.Step(4);
    ASSERT_TRUE(s.primary.initialized);
    EXPECT_TRUE(s.primary.crashCollectionEnabled);
    EXPECT_EQ(s.primary.configFile, DeploymentSettings::kDefaultPrimaryAnalyticsConfigFile);
    EXPECT_EQ(s.primary.events.size(), 2u) << "nothing is sent twice";
    EXPECT_TRUE(PrimaryAnalyticsManager::Instance()->isInitialized());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "PrimaryAnalyticsManager"));
}

// A scene without the start-up component still reports to the primary back end.
TEST(AnalyticsStartup, WithoutThePrimaryManagerEventsStillReachThePrimary) {
    test::TestWorld w;
    auto& primary = w.analytics().InstallPrimary<RecordingPrimaryAnalyticsBackend>();
    w->LoadScene([](World& world) { world.CreateObject("Analytics")->AddComponent<AnalyticsManager>(); });
    AnalyticsManager::Instance()->LogGameRestart();
    ASSERT_EQ(primary.events.size(), 1u);
    EXPECT_EQ(primary.events[0].name, "game_restart");
}

// With no primary back end to receive it, the event is kept as pending, where
// pendingPrimaryCount() sees it. The three frames before the log check give the manager time to
// notice the absence and write its warning.
TEST(AnalyticsStartup, WithoutAPrimaryBackEndTheManagerSaysSoAndItsEventsWait) {
    test::TestWorld w;
    w.analytics().RemovePrimary();
    w->LoadScene([](World& world) {
        world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
        world.CreateObject("PrimaryAnalytics")->AddComponent<PrimaryAnalyticsManager>();
    });
    w.Step(3);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "PrimaryAnalyticsManager"));
    AnalyticsManager::Instance()->LogGameExit();
    EXPECT_EQ(w.analytics().pendingPrimaryCount(), 1u);
}

// A failed check must leave the back end uninitialised without blocking events: the one logged
// afterwards still arrives.
TEST(AnalyticsStartup, AnUnavailableDependencyLogsTwoErrorsAndEventsStillFlow) {
    Startup s;
    s.primary.dependencyStatus = DependencyStatus::UnavailableMissing;
    s.BuildScene();
    s.w.Step();
    EXPECT_FALSE(s.primary.initialized);
    // Count takes no level, so this includes any line with the manager's name; an extra line fails
    // the test as surely as a missing one.
    EXPECT_EQ(s.w.log().Count("PrimaryAnalyticsManager"), 2);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "UnavailableMissing"));
    AnalyticsManager::Instance()->LogGameExit();
    ASSERT_EQ(s.primary.events.size(), 1u);
}

// Covers both places where the back end can throw. The first round throws when the check begins,
// the second when initialisation runs, and each gets a fresh Startup so that no state carries
// over. Either way primaryStarted() has to become true although isInitialized() stays false.
TEST(AnalyticsStartup, AThrowingInitialisationIsOneErrorLineAndTheGameGoesOn) {
    for (bool atBegin : {true, false}) {
        SCOPED_TRACE(atBegin ? "check" : "initialise");
        Startup s;
        s.primary.throwOnBegin = atBegin;
        s.primary.throwOnInitialize = !atBegin;
        s.BuildScene();
        s.w.Step(2);
        EXPECT_EQ(s.w.log().Count("Ошибка инициализации первичной аналитики"), 1);
        EXPECT_FALSE(PrimaryAnalyticsManager::Instance()->isInitialized());
        EXPECT_TRUE(s.w.analytics().primaryStarted());
    }
}

// With the flag off no dependency check is begun, so nothing would ever come along to release a
// held event. It therefore has to be with the back end right after the call, without a frame being
// stepped.
TEST(AnalyticsStartup, SwitchedOffItSaysSoAndEventsAreNotHeld) {
    Startup s;
    s.BuildScene(false);
    EXPECT_EQ(s.primary.dependencyChecksBegun, 0);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "_analyticsEnabled"));
    AnalyticsManager::Instance()->LogGameRestart();
    EXPECT_EQ(s.primary.events.size(), 1u);
}

// The check needs 100 polls and only one frame is stepped, so the event cannot have arrived
// because the check finished.
TEST(AnalyticsStartup, DestroyedMidCheckReleasesTheWaitingEvents) {
    Startup s;
    s.primary.pollsUntilReady = 100;
    s.BuildScene();
    AnalyticsManager::Instance()->LogGameExit();
    s.w->Destroy(&PrimaryAnalyticsManager::Instance()->gameObject());
    s.w.Step();
    EXPECT_EQ(s.primary.events.size(), 1u);
}

// The marker in the preferences decides the flag: absent gives firstActivationAsUpdate false and
// writes 1, present gives true. Both activations share one TestWorld, so the second finds what the
// first stored.
TEST(AnalyticsStartup, FirstLaunchWritesTheMarkerAndLaterLaunchesActivateAsUpdate) {
    test::TestWorld w;
    auto& first = w.analytics().InstallSecondary<RecordingSecondaryAnalyticsBackend>();
    SecondaryAnalyticsActivator::ActivateBeforeSceneLoad(w.world());
    ASSERT_EQ(first.activations.size(), 1u);
    EXPECT_FALSE(first.activations[0].firstActivationAsUpdate);
    EXPECT_EQ(first.activations[0].apiKey, DeploymentSettings::kDefaultSecondaryAnalyticsApiKey);
    EXPECT_EQ(w.storage().preferences().GetInt(SecondaryAnalyticsActivator::kFirstLaunchKey), 1);
    // The marker is on disk already, not only in memory.
    w.storage().preferences().Reload();
    EXPECT_TRUE(w.storage().preferences().HasKey(SecondaryAnalyticsActivator::kFirstLaunchKey));

    // A new recorder starts with an empty list, so its single activation can only come from the
    // call below. first is not read again after this.
    auto& next = w.analytics().InstallSecondary<RecordingSecondaryAnalyticsBackend>();
    SecondaryAnalyticsActivator::Activate(w.world());
    ASSERT_EQ(next.activations.size(), 1u);
    EXPECT_TRUE(next.activations[0].firstActivationAsUpdate);
    // The key is a deployment secret.
    EXPECT_FALSE(w.log().Contains(DeploymentSettings::kDefaultSecondaryAnalyticsApiKey));
}

// Saving produces two calls in a fixed order, the event and then a flush. Activating later must
// add to activations alone; a third entry in calls would mean that something was sent again.
TEST(AnalyticsStartup, SecondaryEventsBeforeActivationAreHandedToItAtOnce) {
    Startup s;
    s.BuildScene();
    AnalyticsManager::Instance()->LogSaveComplete("full_save", "gamesave.json");
    ASSERT_EQ(s.secondary.calls.size(), 2u);
    EXPECT_EQ(s.secondary.calls[0].event.name, "save_complete");
    EXPECT_TRUE(s.secondary.calls[1].isFlush);
    SecondaryAnalyticsActivator::Activate(s.w.world());
    EXPECT_EQ(s.secondary.calls.size(), 2u);
    EXPECT_EQ(s.secondary.activations.size(), 1u);
}
