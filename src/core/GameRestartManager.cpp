/*
 * Takes a running game back to its first-start state and asks the world to load the scene again.
 * RestartGame calls the steps in an order that matters: the writers of save data stop first, then
 * the files go, then the managers holding old values are destroyed or reset, and the reload comes
 * last. Each step catches standard exceptions and logs them, so the next one still runs.
 */
#include "core/GameRestartManager.h"

#include <exception>
#include <string>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "core/GameManager.h"
#include "hud/PlayerUIManager.h"
#include "hud/UIManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/tween/Tween.h"
#include "player/PlayerInputManager.h"
#include "progression/RebirthController.h"
#include "save/GameAutoSave.h"
#include "save/GameSaveManager.h"
#include "tutorial/TutorialManager.h"

namespace sky {
namespace {

// Removes the whole game object, along with any other components on it. A null component is
// skipped, so callers can pass Instance() unchecked.
void DestroyObjectOf(World& world, Component* c) {
    if (c) world.Destroy(&c->gameObject());
}

}  // namespace

void GameRestartManager::Awake() { RegisterInstance(true); }

void GameRestartManager::RestartGame() {
    try {
        // Autosave and routines must stop before the files are deleted; a save made after the
        // deletion would bring the old progress back.
        DisableAutoSave();
        StopAllProcesses();
        DeleteSaveFile();
        ResetSingletons();
        ReloadScene();
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameRestartManager] Критическая ошибка при перезапуске: ") + e.what());
        Log::Error("[GameRestartManager] Stack Trace: ");
    }
}

void GameRestartManager::DisableAutoSave() {
    try {
        if (GameAutoSave* autosave = world().FindObjectOfType<GameAutoSave>(true)) {
            autosave->DisableAutoSave();
            // Clears the time already counted, so that an autosave switched on again starts a full
            // interval.
            autosave->timer = 0;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameRestartManager] Ошибка при отключении автосохранения: ") + e.what());
    }
}

void GameRestartManager::StopAllProcesses() {
    try {
        if (GameManager* gm = GameManager::Instance()) {
            // Ends the height growth loop and any checkpoint load still waiting, which could
            // otherwise act on the old state during the restart.
            gm->StopAllRoutines();
            gm->CancelAllInvokes();
            gm->SetEnabled(false);
        }
        Tween::KillAll(world());
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameRestartManager] Ошибка при остановке процессов: ") + e.what());
    }
}

void GameRestartManager::DeleteSaveFile() {
    try {
        Storage* storage = world().GetSystem<Storage>();
        if (!storage) return;
        // The two files are handled separately, as either can exist without the other.
        // GameManager::Start reads their presence to choose its branch, so a leftover full save
        // would open the game as a resumed one.
        if (storage->Exists("gamesave.json")) storage->Delete("gamesave.json");
        if (storage->Exists("simplecheckpoint.json") && storage->Delete("simplecheckpoint.json"))
            Log::Info("[GameRestartManager] Файл контрольной точки удален: " +
                      storage->PathFor("simplecheckpoint.json").string());
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameRestartManager] Ошибка при удалении файлов сохранения: ") + e.what());
    }
}

// All the resets share one try block: an exception part-way leaves the later managers as they
// were, and the reload still follows.
void GameRestartManager::ResetSingletons() {
    try {
        World& w = world();
        if (GameAutoSave* autosave = GameAutoSave::Instance()) autosave->DisableAutoSave();
        DestroyObjectOf(w, SettingsManager::Instance());
        DestroyObjectOf(w, UIManager::Instance());
        DestroyObjectOf(w, PlayerUIManager::Instance());
        // The volumes go back to full while the audio manager still exists, ahead of its
        // destruction.
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->SetMusicVolume(1);
            audio->SetSFXVolume(1);
            DestroyObjectOf(w, audio);
        }
        DestroyObjectOf(w, TutorialManager::Instance());
        DestroyObjectOf(w, GameManager::Instance());
        DestroyObjectOf(w, GameSaveManager::Instance());
        // This object is kept, not destroyed, so its changed sensitivities have to be put back by
        // hand.
        if (PlayerInputManager* input = PlayerInputManager::Instance()) {
            input->pcSensitivityX = PlayerInputManager::DEFAULT_PC_SENSITIVITY_X;
            input->pcSensitivityY = PlayerInputManager::DEFAULT_PC_SENSITIVITY_Y;
            input->mobileSensitivityX = PlayerInputManager::DEFAULT_MOBILE_SENSITIVITY_X;
            input->mobileSensitivityY = PlayerInputManager::DEFAULT_MOBILE_SENSITIVITY_Y;
        }
        // Rebirth progress is also reset in place: no rebirths, 10 wins needed with a step of 5,
        // and a bonus of 50 with an increment of 10.
        if (RebirthController* rebirth = w.FindObjectOfType<RebirthController>()) {
            rebirth->rebirthCount = 0;
            rebirth->winsForRebirth = 10;
            rebirth->winsIncrementStep = 5;
            rebirth->rebirthBonus = 50;
            rebirth->rebirthBonusIncrement = 10;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameRestartManager] Ошибка при уничтожении синглтонов: ") + e.what());
    }
}

void GameRestartManager::ReloadScene() {
    try {
        // The level start is logged before the reload is requested, while this scene is still
        // current.
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogLevelStart(0, "First_Level");
        world().RequestReloadScene();
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameRestartManager] Ошибка при перезагрузке сцены: ") + e.what());
    }
}

}  // namespace sky
