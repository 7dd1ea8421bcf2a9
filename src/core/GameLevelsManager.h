#pragma once
// Seam for the location selection: not built yet, so Instance() stays empty. Holds what
// the checkpoint reads and restores: the locations' unlock flags and the current one.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"

namespace sky {
struct LevelMapData {
    std::string levelName;
    int levelIndex = 0;
    bool isUnlocked = false;
};

class GameLevelsManager : public Component, public SingleInstance<GameLevelsManager> {
public:
    Ref<GameObject> startScreenCanvas;
    std::vector<LevelMapData> levelMaps;
    int currentActiveMapIndex = 0;
    void Awake() override { RegisterInstance(); }
    void ShowStartScreen() {
        if (startScreenCanvas) startScreenCanvas->SetActive(true);
    }
    // The first locked location opens; its button and the checkpoint follow when the selection lands.
    void UnlockNextMap() {
        for (auto& map : levelMaps) {
            if (!map.isUnlocked) {
                map.isUnlocked = true;
                return;
            }
        }
    }
    int GetCurrentActiveMapIndex() const { return currentActiveMapIndex; }
    void LoadUnlockedMapsState(const std::vector<bool>& unlocked) {
        for (size_t i = 0; i < unlocked.size() && i < levelMaps.size(); ++i) levelMaps[i].isUnlocked = unlocked[i];
    }
    void SetCurrentActiveMap(int mapIndex) {
        if (mapIndex >= 0 && mapIndex < static_cast<int>(levelMaps.size())) currentActiveMapIndex = mapIndex;
    }
};
}  // namespace sky
