/*
 * Adds up frame time while enabled and requests a save whenever the interval is reached. Enabling
 * or disabling restarts the count at zero.
 */
#include "save/GameAutoSave.h"

#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "save/GameSaveManager.h"

namespace sky {

void GameAutoSave::Awake() { RegisterInstance(); }

void GameAutoSave::EnableAutoSave() {
    isEnabled = true;
    timer = 0;
}

void GameAutoSave::DisableAutoSave() {
    isEnabled = false;
    timer = 0;
}

void GameAutoSave::Update() {
    if (!isEnabled) return;
    timer += world().time.deltaTime;
    if (timer + kTimeEpsilon < autoSaveInterval) return;
    // Reset before the manager lookup, so a missing manager warns once per interval, not every
    // frame. Overshoot is dropped: at interval 30, a timer of 30.02 restarts from 0.
    timer = 0;
    if (GameSaveManager* manager = GameSaveManager::Instance())
        manager->SaveGame();
    else
        Log::Warning("[GameAutoSave] GameSaveManager.Instance не найден!");
}

void GameAutoSave::Inspect(PropertyVisitor& v) {
    v("isEnabled", isEnabled);
    v("autoSaveInterval", autoSaveInterval);
    v("timer", timer);
}

}  // namespace sky
