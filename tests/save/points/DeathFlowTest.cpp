/*
 * Follows a player death through the GameDeathController, from HandlePlayerDeath over the overlay
 * and the two-button choice to the respawn. The no answer returns the player to the checkpoint.
 * With an ads service, the yes answer asks for a rewarded advertisement, whose completion moves
 * both the player and the checkpoint on to the next save point. The tests put the player away from
 * the cubes first, so that his position tells how the death ended. The static
 * BotBehavior::isLoadingCheckpoint is shared with the bots, and a finished death must leave it
 * cleared.
 */
#include <functional>

#include "PointsScene.h"

using namespace sky;
using namespace sky::test;

namespace {
class DeathFlowTest : public PointsScene {
protected:
    const Vec3 kAway{5, 3, 40};

    // A scene with a checkpoint at cube 1 and the player somewhere else.
    void BuildAtCubeOne(Options o = {}) {
        // The checkpoint is set before the player is moved, so finding him at cube 1 afterwards
        // means that a respawn put him there.
        Build(o);
        CheckpointAt(1);
        MovePlayer(kAway);
    }
    // Outcomes are queued, and the tests queue them before building the scene, so that they are in
    // place when the ads service first asks for an advertisement.
    void ScriptAdvert(AdScript s) { w().ads().Enqueue(AdFormat::Rewarded, std::move(s)); }
    Options WithAds() {
        Options o;
        o.ads = true;
        return o;
    }
    // The complete end state of a death: a controller left half finished, a visible overlay,
    // locked controls or a bot flag still set would each fail here.
    void ExpectIdleWithControls() {
        EXPECT_EQ(death->phase(), DeathPhase::Idle);
        EXPECT_FALSE(death->isProcessingDeath);
        EXPECT_FALSE(death->hasShownAd);
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(ChoiceShown());
        EXPECT_TRUE(ControlsOn(*input));
        EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint());
    }
    void ExpectAt(const Vec3& p) {
        EXPECT_FLOAT_EQ(PlayerPosition().x, p.x);
        EXPECT_FLOAT_EQ(PlayerPosition().y, p.y);
        EXPECT_FLOAT_EQ(PlayerPosition().z, p.z);
    }
};
}  // namespace

TEST_F(DeathFlowTest, NoRespawnsAtTheCheckpointAfterTheButtonAppearsInRealTime) {
    BuildAtCubeOne();
    BotBehavior::isLoadingCheckpoint = true;  // a capture hands the death over
    death->HandlePlayerDeath(false, false);
    EXPECT_EQ(death->phase(), DeathPhase::Overlay);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(ChoiceShown());
    EXPECT_FALSE(ControlsOn(*input));

    w()->time.timeScale = 0;  // the overlay's waits are in real time
    w().Advance(0.15);
    EXPECT_EQ(death->phase(), DeathPhase::Choice);
    EXPECT_TRUE(ChoiceShown());
    EXPECT_FALSE(RespawnButtonShown());
    EXPECT_FALSE(RespawnButton()->Click()) << "hidden, it cannot be pressed";
    // At 0.15 + 1.8 = 1.95 seconds after the death the button is still hidden; 0.2 seconds later,
    // at 2.15, it must be there. The delay therefore ends between the two, although the time scale
    // is 0.
    w().Advance(1.8);
    EXPECT_FALSE(RespawnButtonShown());
    w().Advance(0.2);
    EXPECT_TRUE(RespawnButtonShown());

    ASSERT_TRUE(RespawnButton()->Click());
    ExpectAt(CubePosition(1));
    ExpectIdleWithControls();
    EXPECT_EQ(CheckpointName(), "SaveCube (1)");
}

TEST_F(DeathFlowTest, CompletedAdvertisementSkipsToTheNextSavePoint) {
    ScriptAdvert(Advert(AdOutcome::Complete));
    BuildAtCubeOne(WithAds());
    DieAndWaitForChoice();
    ASSERT_TRUE(ContinueButton()->Click());
    EXPECT_EQ(death->phase(), DeathPhase::Respawning);
    EXPECT_FALSE(ChoiceShown());
    EXPECT_TRUE(OverlayShown()) << "the overlay stays until the advertisement answers";
    // An advertisement scripted without a duration answers within two steps, before the safety
    // respawn would act.
    w().Step(2);
    ExpectAt(CubePosition(2));
    EXPECT_EQ(CheckpointName(), "SaveCube (2)") << "the next save point becomes the checkpoint";
    ExpectIdleWithControls();
    // The safety respawn of a long advertisement comes within 0.25 seconds, so one second is
    // enough to see that it was called off.
    w().Advance(1);
    SCOPED_TRACE("the safety respawn does not follow");
    ExpectAt(CubePosition(2));
}

TEST_F(DeathFlowTest, FailedAdvertisementRespawnsAtTheCheckpointOnce) {
    struct Case {
        const char* name;
        AdScript script;
    };
    AdScript empty;
    empty.fill = false;
    const Case cases[] = {
        {"closed without the reward", Advert(AdOutcome::CloseWithoutReward)},
        {"display failed", Advert(AdOutcome::DisplayFailure)},
        {"failed twice", Advert(AdOutcome::FailTwice)},
        {"show call refused", Advert(AdOutcome::ShowCallError)},
        {"nothing to show", empty},
    };
    // Index of the last entry of the table; it must follow that entry if the cases are reordered,
    // because the loop uses it to queue three empty answers instead of one.
    const size_t nothingToShow = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // With no fill the ads service keeps retrying the load: every retry finds nothing too.
        for (int i = 0; i < (&c == &cases[nothingToShow] ? 3 : 1); ++i) ScriptAdvert(c.script);
        BuildAtCubeOne(WithAds());
        DieAndWaitForChoice();
        ASSERT_TRUE(ContinueButton()->Click());
        w().Step(2);
        ExpectAt(CubePosition(1));
        ExpectIdleWithControls();
        EXPECT_EQ(CheckpointName(), "SaveCube (1)");
        // Moving away after the respawn makes a second one visible: a late safety respawn or a
        // repeated failure would bring the player back to cube 1 during the two seconds.
        MovePlayer(kAway);  // and the player walks on
        w().Advance(2);
        ExpectAt(kAway);
    }
}

TEST_F(DeathFlowTest, EachDeathsAdvertisementActionsActOnceAndOnlyForThatDeath) {
    BuildAtCubeOne();
    death->HandlePlayerDeath(true, false);
    // The actions are taken straight from the controller and called by hand, without an ads
    // service, so that they can arrive late, twice or in the wrong order. This set belongs to the
    // first death.
    GameDeathController::AdActions first = death->RewardedAdActions();
    first.onFail();
    ExpectAt(CubePosition(1));
    ExpectIdleWithControls();
    MovePlayer(kAway);
    first.onFail();  // the failure arrives again
    ExpectAt(kAway);
    ExpectIdleWithControls();

    // A second death: the first death's actions must leave it alone.
    death->HandlePlayerDeath(true, false);
    GameDeathController::AdActions second = death->RewardedAdActions();
    // Both old callbacks arrive while the second death is being handled. If they were not tied to
    // their own death, the failure would respawn the player at cube 1 and the completion would
    // move the checkpoint to cube 2.
    first.onFail();
    first.onComplete();
    ExpectAt(kAway);
    EXPECT_TRUE(death->isProcessingDeath);
    EXPECT_EQ(CheckpointName(), "SaveCube (1)");

    // The second death's own completion still works, which shows that the stale calls did not use
    // it up.
    second.onComplete();
    ExpectAt(CubePosition(2));
    ExpectIdleWithControls();
    second.onFail();
    second.onComplete();
    SCOPED_TRACE("neither a late failure nor a repeated completion moves the player");
    ExpectAt(CubePosition(2));
    EXPECT_EQ(CheckpointName(), "SaveCube (2)");
}

TEST_F(DeathFlowTest, LongAdvertisementRespawnsBehindItAndStillSkipsAheadWhenWatched) {
    // The advertisement runs for one second, longer than the controller waits before its safety
    // respawn.
    ScriptAdvert(Advert(AdOutcome::Complete, 1.0));
    BuildAtCubeOne(WithAds());
    DieAndWaitForChoice();
    ASSERT_TRUE(ContinueButton()->Click());
    EXPECT_TRUE(death->isAwaitingAdvertisement());
    // After 0.25 seconds the safety respawn has put the player at cube 1 and ended the handling,
    // while the advertisement is still awaited and keeps the controls locked.
    w().Advance(0.25);
    ExpectAt(CubePosition(1));
    EXPECT_FALSE(OverlayShown()) << "never left behind the overlay";
    EXPECT_FALSE(death->isProcessingDeath);
    EXPECT_FALSE(ControlsOn(*input)) << "the advertisement still holds the controls";
    // At 1.25 seconds the one-second advertisement has completed. The reward is still honoured, so
    // the player goes on from cube 1 to cube 2, and the controls come back.
    w().Advance(1.0);
    ExpectAt(CubePosition(2));
    EXPECT_EQ(CheckpointName(), "SaveCube (2)");
    EXPECT_TRUE(ControlsOn(*input));
    EXPECT_FALSE(death->isAwaitingAdvertisement());
}

TEST_F(DeathFlowTest, LongFailedAdvertisementDoesNotPullThePlayerBackAfterTheSafetyRespawn) {
    ScriptAdvert(Advert(AdOutcome::CloseWithoutReward, 1.0));
    BuildAtCubeOne(WithAds());
    DieAndWaitForChoice();
    ASSERT_TRUE(ContinueButton()->Click());
    w().Advance(0.25);
    ExpectAt(CubePosition(1));
    // The player walks off after the safety respawn, so that a failure arriving at one second
    // would show if it respawned him again.
    MovePlayer(kAway);
    w().Advance(1.0);
    ExpectAt(kAway);
    ExpectIdleWithControls();
}

TEST_F(DeathFlowTest, AdvertisementAnsweringAfterANewDeathLeavesThatDeathAlone) {
    ScriptAdvert(Advert(AdOutcome::Complete, 1.0));
    BuildAtCubeOne(WithAds());
    DieAndWaitForChoice();
    ASSERT_TRUE(ContinueButton()->Click());
    w().Advance(0.25);  // the safety respawn
    MovePlayer(kAway);
    // The new death starts at about 0.25 seconds and the advertisement of the first one completes
    // at one second, in the middle of it. That completion must neither move the player nor advance
    // the checkpoint nor close the new overlay.
    death->HandlePlayerDeath(true, false);
    w().Advance(1.0);  // the first advertisement completes now
    ExpectAt(kAway);
    EXPECT_EQ(CheckpointName(), "SaveCube (1)");
    EXPECT_TRUE(death->isProcessingDeath);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(DeathFlowTest, WithoutAnOverlayThePlayerRespawnsAtOnce) {
    struct Case {
        const char* name;
        // Takes pieces away from a controller that is already built; error is the message expected
        // in the log, or null where none is checked.
        std::function<void(GameDeathController&)> setUp;
        bool skipOverlay;
        const char* error;
    };
    const Case cases[] = {
        {"asked to skip the overlay", [](GameDeathController&) {}, true, nullptr},
        {"no death overlay", [](GameDeathController& d) { d.deathOverlay = nullptr; }, false,
         "[GameDeathController] deathOverlay не назначен!"},
        {"no confirmation overlay", [](GameDeathController& d) { d.confirmationOverlay = nullptr; }, false,
         "[GameDeathController] confirmationOverlay не назначен!"},
        {"no buttons",
         [](GameDeathController& d) {
             // With both buttons gone the choice could not be answered, so the controller reports
             // the same error as for a missing confirmation overlay and respawns at once.
             d.yesButton = nullptr;
             d.noButton = nullptr;
         },
         false, "[GameDeathController] confirmationOverlay не назначен!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BuildAtCubeOne();
        c.setUp(*death);
        // Set before the death so that ExpectIdleWithControls can prove it was cleared; left
        // false, that check would pass without any clearing.
        BotBehavior::isLoadingCheckpoint = true;
        death->HandlePlayerDeath(false, c.skipOverlay);
        w().Advance(0.2);
        ExpectAt(CubePosition(1));
        ExpectIdleWithControls();
        if (c.error) {
            EXPECT_TRUE(w().log().Contains(LogLevel::Error, c.error));
        }
    }
}

TEST_F(DeathFlowTest, EveryWayOutClearsTheBotsCaptureFlag) {
    struct Case {
        const char* name;
        Options options;
        // Whether a checkpoint is saved first. Without one the death has nowhere to send the
        // player, but it must still clear the flag and give the controls back.
        bool checkpoint;
        std::function<void()> finish;
    };
    Options noGameState;
    noGameState.gameState = false;
    Options noSaveManager;
    noSaveManager.saveManager = false;
    Options noOverlay;
    noOverlay.overlay = false;
    Options withPacing;
    withPacing.pacing = true;
    // Makes the finish step for one answer: choose(true) presses the continue button and
    // choose(false) the respawn button. The failed ASSERT_TRUE leaves just the inner lambda, so
    // the checks after finish() still run.
    auto choose = [this](bool yes) {
        return [this, yes] {
            DieAndWaitForChoice();
            ASSERT_TRUE((yes ? ContinueButton() : RespawnButton())->Click());
            // The two steps give an advertisement or interstitial time to answer before the state
            // is checked.
            w().Step(2);
        };
    };
    auto die = [this] { death->HandlePlayerDeath(false, false); };
    const Case cases[] = {
        {"no checkpoint", {}, false, die},
        {"no game state", noGameState, false, die},
        {"no save manager nor checkpoint", noSaveManager, false, die},
        {"no overlay", noOverlay, true, die},
        {"no, without pacing", {}, true, choose(false)},
        {"no, after the interstitial", withPacing, true, choose(false)},
        {"yes, without the ads service", {}, true, choose(true)},
        {"yes, advertisement watched", WithAds(), true, choose(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build(c.options);
        if (c.checkpoint) CheckpointAt(1);
        BotBehavior::isLoadingCheckpoint = true;
        c.finish();
        EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint());
        EXPECT_FALSE(death->isProcessingDeath);
        EXPECT_TRUE(ControlsOn(*input));
    }
}

TEST_F(DeathFlowTest, DeathWithoutACheckpointChangesNothingVisible) {
    Build();
    MovePlayer(kAway);
    death->HandlePlayerDeath(false, false);
    EXPECT_TRUE(w().log().Contains("[GameDeathController] Файл чекпоинта не найден"));
    // Three seconds outlast the waits of the overlay and of the respawn button, so nothing delayed
    // can still follow.
    w().Advance(3);
    ExpectAt(kAway);
    ExpectIdleWithControls();
    EXPECT_EQ(CountEvents("player_death"), 0) << "reported only with a checkpoint to name";
}

TEST_F(DeathFlowTest, ASecondDeathWhileHandlingAndASecondYesAreIgnored) {
    ScriptAdvert(Advert(AdOutcome::Complete, 1.0));
    BuildAtCubeOne(WithAds());
    death->HandlePlayerDeath(false, false);
    // Dropped with a log message while the first death is active, so the count stays at 1.
    death->HandlePlayerDeath(false, false);
    EXPECT_EQ(death->deathCount(), 1u);
    EXPECT_TRUE(w().log().Contains("[GameDeathController] Процесс обработки смерти уже активен, пропускаем"));
    w().Advance(2.2);
    ASSERT_TRUE(ContinueButton()->Click());
    // The handlers are called directly because the choice is hidden after the first answer and its
    // buttons could no longer be clicked. Neither call may show a second advertisement or turn the
    // yes into a no.
    death->OnYesButtonClick();
    death->OnNoButtonClick();
    EXPECT_EQ(w().ads().CountCalls("ShowRewarded"), 1);
    // Outlasts the one-second advertisement; cube 2 shows that its completion still counted after
    // the ignored calls.
    w().Advance(1.5);
    ExpectAt(CubePosition(2));
}

TEST_F(DeathFlowTest, PreDelayRunsInRealTimeUnlessSkipped) {
    BuildAtCubeOne();
    death->preLoadDelay = 1;
    w()->time.timeScale = 0;
    death->HandlePlayerDeath(false, false);
    EXPECT_EQ(death->phase(), DeathPhase::Handling);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(ControlsOn(*input));
    // The delay is 1 second: at 0.9 the overlay is still hidden, at 0.9 + 0.15 = 1.05 it is shown.
    // The controls are locked from the start of the delay, not from the overlay.
    w().Advance(0.9);
    EXPECT_FALSE(OverlayShown());
    w().Advance(0.15);
    EXPECT_TRUE(OverlayShown());
    // Closes the first death; otherwise the next call would be skipped as already being handled.
    death->ReturnPlayerControl();

    death->HandlePlayerDeath(true, false);
    EXPECT_TRUE(OverlayShown()) << "a load point death skips the pre-delay";
}

TEST_F(DeathFlowTest, ReportsTheDeathWithTheCheckpointName) {
    BuildAtCubeOne();
    // Skipping the overlay finishes the death within the call, so the second death below is not
    // ignored and sends its own event.
    death->HandlePlayerDeath(true, true);
    EXPECT_EQ(CountEvents("player_death", "save_cube_name", "SaveCube (1)"), 1);

    save->SaveCheckpoint(Vec3(1, 2, 3));  // a checkpoint from a choice of location has no name
    death->HandlePlayerDeath(true, true);
    EXPECT_EQ(CountEvents("player_death", "save_cube_name", "Unknown"), 1);
}

TEST_F(DeathFlowTest, OverlayVisibilityCanBeDrivenByTheSaveManager) {
    BuildAtCubeOne();
    // No death is under way here, so the overlay follows the save manager's calls alone.
    save->SetLoadingOverlayVisible(true);
    EXPECT_TRUE(OverlayShown());
    save->SetLoadingOverlayVisible(false);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(DeathFlowTest, DestroyedMidDeathReleasesTheBotsFlag) {
    BuildAtCubeOne();
    BotBehavior::isLoadingCheckpoint = true;
    death->HandlePlayerDeath(false, false);
    w()->Destroy(&death->gameObject());
    // The destruction takes effect with the step, so the checks have to come after it. Were the
    // flag not released, load points would go on skipping contacts as if a capture were running.
    w().Step();
    EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint());
    EXPECT_EQ(GameDeathController::Instance(), nullptr);
}
