/*
 * Checks that a restart wipes progress on disk and in memory and then reloads the scene. The main
 * test dirties the managers, saves, and calls RestartGame, then looks twice: at once, while the
 * old objects are still there, and again three frames later, when the scene has been built anew.
 * The order matters, because pointers such as oldGame and rebirth belong to the old scene and are
 * read only before those frames. A second test restarts a scene that has nothing but the restart
 * manager in it.
 */
#include "core/GameRestartManager.h"

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Storage.h"
#include "player/PlayerInputManager.h"
#include "progression/RebirthController.h"
#include "save/GameAutoSave.h"
#include "save/GameSaveManager.h"
#include "support/TestWorld.h"
#include "tutorial/TutorialManager.h"

namespace sky::test {
namespace {

// Every scene load counts here, so a test sees the reload build a fresh scene.
int g_builds = 0;

// Given to Load as the scene's builder and run again by the reload, which is why g_builds ends at
// 2. Each run creates a full set of managers, so one that survived a reload wrongly would show up
// as a second instance in the counts.
void Scene(World& w) {
    ++g_builds;
    w.CreateObject("GameManager")->AddComponent<GameManager>();
    w.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
    w.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    w.CreateObject("AudioManager")->AddComponent<AudioManager>();
    w.CreateObject("Tutorial")->AddComponent<TutorialManager>();
    w.CreateObject("AutoSave")->AddComponent<GameAutoSave>();
    w.CreateObject("Rebirth")->AddComponent<RebirthController>();
    w.CreateObject("PlayerInput")->AddComponent<PlayerInputManager>();
    w.CreateObject("GameRestartManager")->AddComponent<GameRestartManager>();
}

TEST(GameRestart, StartsOverFromNothing) {
    // The counter is global to the file, so it is cleared here rather than relying on its initial
    // value.
    g_builds = 0;
    TestWorld w;
    w.Load(Scene);
    w.Step(2);
    // Kept so that the old manager can still be inspected right after the restart, before the
    // reload replaces it.
    GameManager* oldGame = GameManager::Instance();
    oldGame->Wins = 40;
    AudioManager::Instance()->SetMusicVolume(0.2f);
    GameAutoSave::Instance()->EnableAutoSave();
    GameAutoSave::Instance()->timer = 12;
    auto* rebirth = w->FindObjectOfType<RebirthController>();
    rebirth->rebirthCount = 3;
    // Differs from the 50 expected after the restart, so the check proves a reset and not an
    // untouched default.
    rebirth->rebirthBonus = 90;
    PlayerInputManager::Instance()->SetSensitivityMultiplier(1.5f);
    // Runs after the changes above and puts gamesave.json on disk; without it the deletion check
    // would pass with nothing to delete.
    GameSaveManager::Instance()->SaveGame();
    // Written by hand, since the test needs a checkpoint file to exist and its content plays no
    // part.
    ASSERT_TRUE(w.storage().WriteTextAtomic("simplecheckpoint.json", "{}"));
    ASSERT_TRUE(w.storage().Exists("gamesave.json"));

    GameRestartManager::Instance()->RestartGame();
    EXPECT_FALSE(w.storage().Exists("gamesave.json"));
    EXPECT_FALSE(w.storage().Exists("simplecheckpoint.json"));
    EXPECT_TRUE(w.log().Contains("[GameRestartManager] Файл контрольной точки удален: "));
    EXPECT_FALSE(oldGame->enabled());
    EXPECT_FALSE(GameAutoSave::Instance()->isEnabled);
    EXPECT_EQ(rebirth->rebirthCount, 0);
    EXPECT_EQ(rebirth->winsForRebirth, 10);
    EXPECT_EQ(rebirth->winsIncrementStep, 5);
    EXPECT_EQ(rebirth->rebirthBonus, 50);
    EXPECT_EQ(rebirth->rebirthBonusIncrement, 10);
    EXPECT_EQ(PlayerInputManager::Instance()->pcSensitivityX, 20);
    EXPECT_EQ(PlayerInputManager::Instance()->mobileSensitivityY, 0.5f);
    bool levelStart = false;
    // The or-assignment keeps a match once found, so level_start may stand anywhere among the
    // recorded events.
    for (const auto& e : w.secondaryAnalytics().Events()) levelStart |= e.name == "level_start";
    EXPECT_TRUE(levelStart);

    // From here on only fresh lookups through Instance or FindObjectsOfType are used, as the
    // earlier pointers belong to the replaced scene.
    w.Step(3);
    EXPECT_EQ(g_builds, 2) << "the scene was built again";
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->Wins, 0);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance()->GetMusicVolume(), 1) << "the mixer is back at 0 dB";
    EXPECT_EQ(w->FindObjectsOfType<AudioManager>().size(), 1u) << "the old one did not survive";
    EXPECT_EQ(w->FindObjectsOfType<GameSaveManager>().size(), 1u);
    EXPECT_EQ(w->FindObjectsOfType<TutorialManager>().size(), 1u);
    EXPECT_EQ(w->FindObjectsOfType<GameRestartManager>().size(), 1u) << "kept; the new one left";
    EXPECT_FALSE(w.storage().Exists("gamesave.json"));
}

TEST(GameRestart, MissingFilesAndManagersAreNoFault) {
    TestWorld w;
    w.Load([](World& world) { world.CreateObject("GameRestartManager")->AddComponent<GameRestartManager>(); });
    w.Step();
    GameRestartManager::Instance()->RestartGame();
    w.Step(2);
    EXPECT_FALSE(w.log().Contains(LogLevel::Error, "GameRestartManager"));
    // The first load plus the one made by the restart, so the reload happens even with no other
    // manager present.
    EXPECT_EQ(w->sceneLoadCount(), 2);
}

}  // namespace
}  // namespace sky::test
