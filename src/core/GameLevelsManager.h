#pragma once
#include <vector>

#include "core/LevelMapData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class Light;

// The ordered list of locations, the location-selection screen and the current
// location. All locations share one scene and one start position: a change of
// location clears the checkpoints and puts the player back at that start, with the
// sun set to the location's own intensity. The choice is recorded in the checkpoint;
// the win screen unlocks the next location.
class GameLevelsManager : public Component, public SingleInstance<GameLevelsManager> {
public:
    static constexpr float LOCKED_MAP_ALPHA = 0.78f;
    static constexpr float UNLOCKED_MAP_ALPHA = 0.98f;

    Ref<GameObject> startScreenCanvas;
    std::vector<LevelMapData> levelMaps;  // index 0 is the first location
    Ref<Light> directionalLight;
    float map1LightIntensity = 0.5f;
    float map2LightIntensity = 1.5f;
    float map3LightIntensity = 1;
    // Where every location starts, world units; the scene puts it on its start pad.
    Vec3 startPosition{-482.4f, 0.189f, -131.35f};
    int currentActiveMapIndex = 0;

    void ShowStartScreen();
    void HideStartScreen();
    void ShowLevelSelectionAfterCharacterChoice() { ShowStartScreen(); }
    void SelectMap(int mapIndex);
    void UnlockNextMap();
    void LoadUnlockedMapsState(const std::vector<bool>& unlocked);
    void SetCurrentActiveMap(int mapIndex);
    int GetCurrentActiveMapIndex() const { return currentActiveMapIndex; }
    void SetLightIntensityForMap(int mapIndex);
    // The intensity a location gives the sun: its own for the first three, 1 for any other.
    float LightIntensityForMap(int mapIndex) const;
    Vec3 GetStartPositionForMap(int mapIndex) const;
    void MovePlayerToPosition(const Vec3& position);
    void ResetPlayerState();
    void PerformSoftReset();
    void DisableAutoSave();
    void StopCriticalProcesses();

    bool isStartScreenShown() const;
    bool IsValidMapIndex(int mapIndex) const {
        return mapIndex >= 0 && mapIndex < static_cast<int>(levelMaps.size());
    }

    void Awake() override;
    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void RefreshMapLook(LevelMapData& map);
    void BindMapButtons();
    void SaveCheckpointHere(int mapIndex);

    // The autosave was on when the soft reset switched it off; it comes back once the
    // new checkpoint is written.
    bool autoSavePaused_ = false;
};

}  // namespace sky
