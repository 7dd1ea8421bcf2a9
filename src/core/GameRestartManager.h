#pragma once
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

// Starts the game over from nothing: the autosave stops, routines and tweens stop,
// both save files go, the managers that outlive scene loads are destroyed, a few
// settings return to their defaults and the scene loads again, so the game opens as
// on a first start. Each step guards itself; a failing one does not stop the next.
// Survives scene loads.
class GameRestartManager : public Component, public SingleInstance<GameRestartManager> {
public:
    void RestartGame();
    void DisableAutoSave();
    void StopAllProcesses();
    void DeleteSaveFile();
    void ResetSingletons();
    void ReloadScene();

    void Awake() override;
};

}  // namespace sky
