#pragma once
// Seam for the save manager: not built yet, so Instance() stays empty and callers skip.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class GameSaveManager : public Component, public SingleInstance<GameSaveManager> {
public:
    void Awake() override { RegisterInstance(true); }
    void SaveGame() {}
    void LoadCheckpointPosition() {}
};
}  // namespace sky
