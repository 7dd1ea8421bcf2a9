/*
 * Runs the choice of a map: which ones are unlocked, which one is active, and what a switch does
 * to the player, the light and the save. A press on a map button leads to SelectMap, which either
 * carries on with the current map or resets progress and moves the player, then in both cases sets
 * the light and saves a checkpoint. LoadUnlockedMapsState and SetCurrentActiveMap change the state
 * alone, without moving the player or saving. The player and the other managers are looked up at
 * each use, and a step whose target is missing is skipped.
 */
#include "core/GameLevelsManager.h"

#include <exception>
#include <string>

#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/PlayerController.h"
#include "save/GameAutoSave.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

// Two decimals for each axis, for the log: (1, 2.5, -3) reads "(1.00, 2.50, -3.00)".
std::string VecText(const Vec3& v) {
    return "(" + text::Fixed(v.x, 2) + ", " + text::Fixed(v.y, 2) + ", " + text::Fixed(v.z, 2) + ")";
}

// Null both when there is no manager and when its player reference is empty, so callers need a
// single check.
PlayerController* PlayerOf(GameManager* gm) { return gm ? gm->playerController.Get() : nullptr; }

}  // namespace

void GameLevelsManager::Awake() { RegisterInstance(); }

void GameLevelsManager::Start() {
    if (levelMaps.empty()) {
        Log::Error("GameLevelsManager: не настроены данные карт!");
        return;
    }
    // Opened whatever the configured value, so there is a map to choose from the start. The check
    // for an empty list above must come first, and the looks are refreshed after this.
    levelMaps[0].isUnlocked = true;
    for (LevelMapData& map : levelMaps) RefreshMapLook(map);
    BindMapButtons();
}

void GameLevelsManager::BindMapButtons() {
    // The listener lives in the button and may outlast this manager, so it holds a Ref and checks
    // it at each press. Every call adds listeners again: binding twice would run SelectMap twice
    // per press.
    Ref<GameLevelsManager> self(this);
    for (size_t i = 0; i < levelMaps.size(); ++i) {
        Button* button = levelMaps[i].mapButton.Get();
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (GameLevelsManager* m = self.Get()) m->SelectMap(index);
        });
    }
}

// Must follow each change of isUnlocked, or the screen shows the old state. The interactable flag
// set here is what holds back presses on a locked map; SelectMap checks just the index.
void GameLevelsManager::RefreshMapLook(LevelMapData& map) {
    if (GameObject* lock = map.mapLockImage.Get()) lock->SetActive(!map.isUnlocked);
    if (Image* picture = map.mapImage.Get()) picture->color.a = map.isUnlocked ? UNLOCKED_MAP_ALPHA : LOCKED_MAP_ALPHA;
    if (Button* button = map.mapButton.Get()) button->interactable = map.isUnlocked;
}

// ---------------------------------------------------------------- screen

void GameLevelsManager::ShowStartScreen() {
    if (GameObject* screen = startScreenCanvas.Get()) screen->SetActive(true);
    else Log::Error("GameLevelsManager: startScreenCanvas не назначен!");
}

void GameLevelsManager::HideStartScreen() {
    if (GameObject* screen = startScreenCanvas.Get()) screen->SetActive(false);
}

bool GameLevelsManager::isStartScreenShown() const {
    GameObject* screen = startScreenCanvas.Get();
    return screen && screen->activeSelf();
}

// ---------------------------------------------------------------- choice

void GameLevelsManager::SelectMap(int mapIndex) {
    if (!IsValidMapIndex(mapIndex)) {
        Log::Error("GameLevelsManager: Invalid map index " + std::to_string(mapIndex));
        return;
    }
    const LevelMapData& map = levelMaps[static_cast<size_t>(mapIndex)];
    Log::Info("Выбрана локация: " + map.levelName);
    HideStartScreen();
    // Going from map 0 to map 2 takes the other branch; picking 0 again while on 0 keeps the
    // checkpoints and leaves the player in place.
    if (mapIndex == currentActiveMapIndex) {
        Log::Info("Выбрана текущая карта " + std::to_string(mapIndex) +
                  ". Продолжаем игру с сохранением чекпоинтов.");
    } else {
        Log::Info("Смена карты с " + std::to_string(currentActiveMapIndex) + " на " + std::to_string(mapIndex) +
                  ". Выполняем сброс чекпоинтов и перемещение игрока.");
        // Comes before the move: a tween still running could shift the player off the new start,
        // and clearing the checkpoints any later than the save below would erase the new one.
        PerformSoftReset();
        currentActiveMapIndex = mapIndex;
        if (PlayerOf(GameManager::Instance())) {
            // The index has no effect on the position at present: every map shares startPosition.
            MovePlayerToPosition(GetStartPositionForMap(mapIndex));
            ResetPlayerState();
        }
    }
    SetLightIntensityForMap(mapIndex);
    // Saved after the move, so a new map records its start position, while the current map records
    // where the player stands now.
    SaveCheckpointHere(mapIndex);
    // Set only if autosave was on when the reset stopped it, so one that was already off stays
    // off.
    if (autoSavePaused_) {
        autoSavePaused_ = false;
        // The growth of the jump height is kept again from the new start on.
        if (auto* autoSave = world().FindObjectOfType<GameAutoSave>()) autoSave->EnableAutoSave();
    }
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogLevelStart(map.levelIndex, map.levelName);
}

void GameLevelsManager::SaveCheckpointHere(int mapIndex) {
    GameSaveManager* save = GameSaveManager::Instance();
    PlayerController* player = PlayerOf(GameManager::Instance());
    // Without a save manager or a player nothing is written, and the caller is not told.
    if (!save || !player) return;
    save->SaveCheckpoint(player->transform().position(), "", mapIndex);
}

void GameLevelsManager::UnlockNextMap() {
    // Opens the first locked map in list order and stops, so one call unlocks one map. When all
    // are open, nothing changes and nothing is saved.
    for (LevelMapData& map : levelMaps) {
        if (map.isUnlocked) continue;
        map.isUnlocked = true;
        RefreshMapLook(map);
        Log::Info("Разблокирована карта: " + map.levelName);
        // No map was chosen here, so -1 is passed in place of an index.
        SaveCheckpointHere(-1);
        return;
    }
}

void GameLevelsManager::LoadUnlockedMapsState(const std::vector<bool>& unlocked) {
    if (levelMaps.empty()) return;
    // Covers only what both lists have: two saved flags for three maps set the first two and leave
    // the third as it is, and surplus flags are ignored.
    for (size_t i = 0; i < unlocked.size() && i < levelMaps.size(); ++i) {
        levelMaps[i].isUnlocked = unlocked[i];
        RefreshMapLook(levelMaps[i]);
    }
    Log::Info("[GameLevelsManager] Состояние разблокировки карт загружено из сохранения");
}

void GameLevelsManager::SetCurrentActiveMap(int mapIndex) {
    if (!IsValidMapIndex(mapIndex)) return;
    // From here on SelectMap treats this map as the current one, so picking it continues the game
    // instead of resetting it.
    currentActiveMapIndex = mapIndex;
    SetLightIntensityForMap(mapIndex);
    Log::Info("Текущая активная карта установлена: " + levelMaps[static_cast<size_t>(mapIndex)].levelName);
}

// ---------------------------------------------------------------- light

float GameLevelsManager::LightIntensityForMap(int mapIndex) const {
    switch (mapIndex) {
        case 0: return map1LightIntensity;
        case 1: return map2LightIntensity;
        case 2: return map3LightIntensity;
        // Maps from the fourth on, index 3 and higher, have no setting of their own.
        default: return 1;
    }
}

void GameLevelsManager::SetLightIntensityForMap(int mapIndex) {
    Light* sun = directionalLight.Get();
    if (!sun) {
        Log::Warning("GameLevelsManager: directionalLight не назначен!");
        return;
    }
    sun->intensity = LightIntensityForMap(mapIndex);
    Log::Info("Установлена яркость освещения: " + text::Shortest(sun->intensity) + " для карты " +
              std::to_string(mapIndex + 1));
}

// ---------------------------------------------------------------- player

Vec3 GameLevelsManager::GetStartPositionForMap(int) const { return startPosition; }

void GameLevelsManager::MovePlayerToPosition(const Vec3& position) {
    PlayerController* player = PlayerOf(GameManager::Instance());
    if (!player) {
        Log::Error("[GameLevelsManager] GameManager или playerController не найдены!");
        return;
    }
    // A failure is logged rather than passed on, so SelectMap still goes on to set the light and
    // save.
    try {
        auto* controller = player->GetComponent<CharacterController>();
        // Switched off while the transform changes, because an active character controller keeps a
        // position of its own and can undo a direct move.
        if (controller) controller->SetEnabled(false);
        player->transform().SetPosition(position);
        if (controller) controller->SetEnabled(true);
        Log::Info("[GameLevelsManager] Игрок перемещен на позицию: " + VecText(position));
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameLevelsManager] Ошибка при перемещении игрока: ") + e.what());
    }
}

void GameLevelsManager::ResetPlayerState() {
    try {
        PlayerController* player = PlayerOf(GameManager::Instance());
        if (auto* body = player ? player->GetComponent<Rigidbody>() : nullptr) {
            // Otherwise the speed of a fall or jump on the old map would carry on at the new
            // start.
            body->SetVelocity(Vec3(0));
            body->SetAngularVelocity(Vec3(0));
        }
        Log::Info("[GameLevelsManager] Состояние игрока сброшено для новой карты");
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameLevelsManager] Ошибка при сбросе состояния игрока: ") + e.what());
    }
}

void GameLevelsManager::PerformSoftReset() {
    DisableAutoSave();
    StopCriticalProcesses();
    if (GameSaveManager* save = GameSaveManager::Instance()) save->ClearCheckpoints();
}

void GameLevelsManager::DisableAutoSave() {
    auto* autoSave = world().FindObjectOfType<GameAutoSave>();
    if (!autoSave) return;
    // Read before the call below switches autosave off. The "or" keeps an earlier true if a second
    // reset comes before autosave resumes, when isEnabled alone would say it had been off.
    autoSavePaused_ = autoSavePaused_ || autoSave->isEnabled;
    autoSave->DisableAutoSave();
    // The wait for the next autosave starts afresh instead of continuing from the old map.
    autoSave->timer = 0;
    Log::Info("[GameLevelsManager] Автосохранение временно отключено");
}

// Ends the tweens of the whole world, not just those on the player.
void GameLevelsManager::StopCriticalProcesses() { Tween::KillAll(world()); }

void GameLevelsManager::Inspect(PropertyVisitor& v) {
    v("currentActiveMapIndex", currentActiveMapIndex);
    v("isStartScreenShown", isStartScreenShown());
    // Keys read "map0.isUnlocked" and so on. Each name is a temporary string that lives only for
    // the call, so a visitor that keeps it must copy it.
    for (size_t i = 0; i < levelMaps.size(); ++i)
        v(("map" + std::to_string(i) + ".isUnlocked").c_str(), levelMaps[i].isUnlocked);
}

}  // namespace sky
