// The checkpoint half of the save manager: "simplecheckpoint.json".
#include <exception>
#include <limits>
#include <string_view>

#include "core/GameLevelsManager.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "platform/storage/Storage.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"
#include "save/GameSavePoint.h"
#include "save/SaveFormat.h"
#include "shop/StartShopManager.h"

namespace sky {
namespace {
// Writes, restores, advances and clears the player's checkpoint record, which lives in one small
// file. A save combines the live scene with the stored record, so unlocks survive a scene that
// cannot report them. Loading normally goes through the death controller, with
// LoadCheckpointPosition as the direct path when there is none. Advancing reads the number in the
// stored save point name, moves the player to the nearest higher one and saves there. Clearing
// keeps the character data in carried_, which the next successful save consumes. Standard
// exceptions are caught and logged in these operations, so they do not reach the caller.
constexpr std::string_view kSaveCubePrefix = "SaveCube (";

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. The
// test does not depend on the locale.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Integer text as the save points' numbers were always read: surrounding white space,
// one optional sign, decimal digits, within 32 bits.
bool ParseInt32(std::string_view s, int& out) {
    while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
    // One sign at most is consumed, and it must touch the digits: "+7" and " -7 " parse, while "-
    // 7" and "--7" fail in the digit loop.
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Empty text, blanks alone or a lone sign end here; without this test they would parse as 0.
    if (s.empty()) return false;
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The limit is one above the largest int so that 2147483648 can still become -2147483648
        // once the sign is applied. Stopping here also keeps the 64-bit value from overflowing on
        // long digit strings.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1) return false;
    }
    if (negative) value = -value;
    // Catches 2147483648 without a minus sign, which the loop lets through. The output stays
    // untouched on failure.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Checks the frame of the name, not what stands between the brackets: "SaveCube ()" and "SaveCube
// (x)" pass here and are turned down later by ParseInt32.
bool HasSaveCubeForm(const std::string& name) {
    return name.size() > kSaveCubePrefix.size() && name.starts_with(kSaveCubePrefix) && name.ends_with(')');
}

// Precondition: HasSaveCubeForm(name) is true, otherwise the length subtraction can wrap around.
// For "SaveCube (12)" the prefix is 10 characters of 13, so 2 characters from offset 10 give "12".
// The result is a view into name and must not outlive it.
std::string_view NumberText(const std::string& name) {
    return std::string_view(name).substr(kSaveCubePrefix.size(), name.size() - kSaveCubePrefix.size() - 1);
}
}  // namespace

std::optional<int> GameSaveManager::SaveCubeNumber(const std::string& name) {
    int n = 0;
    if (!HasSaveCubeForm(name) || !ParseInt32(NumberText(name), n)) return std::nullopt;
    return n;
}

// The file is replaced, not merged, so the caller must pass a complete record; whatever it leaves
// out is gone from disk. Without a storage the result is false, the same as a failed write.
bool GameSaveManager::WriteCheckpointRecord(const SimpleCheckpointData& record) {
    Storage* s = storage();
    return s && s->WriteTextAtomic(kCheckpointFileName, SerializeCheckpoint(record));
}

// ---------------------------------------------------------------- save

void GameSaveManager::SaveCheckpoint(const Vec3& savePosition, const std::string& saveCubeName, int mapIndex) {
    try {
        GameManager* gm = GameManager::Instance();
        // Both are tested for presence alone; the position comes from the caller and nothing is
        // read from either of them here.
        if (!gm || !gm->playerController) {
            Log::Error("[GameSaveManager] Невозможно сохранить чекпоинт - GameManager или playerController не найдены!");
            return;
        }
        StartShopManager* shop = world().FindObjectOfType<StartShopManager>(true);
        // Used when no earlier record lists the models: the first is unlocked, the second is not.
        std::vector<bool> models{true, false};
        int index = mapIndex;
        GameLevelsManager* levels = GameLevelsManager::Instance();
        // -1 means "not given" and is resolved in two steps: first the active map of the levels
        // manager, then, if that is still -1, the index in the stored record below.
        if (index == -1) index = levels ? levels->GetCurrentActiveMapIndex() : -1;
        std::vector<bool> maps;
        if (levels && !levels->levelMaps.empty())
            for (const LevelMapData& m : levels->levelMaps) maps.push_back(m.isUnlocked);
        else
            maps = {true, false, false};

        // What an earlier checkpoint knew: from the file, or carried over a cleared one.
        std::optional<SimpleCheckpointData> stored;
        SimpleCheckpointData existing;
        std::string error;
        // A missing file falls back to carried_, which ClearCheckpoints fills. A corrupt one is
        // moved aside before the new record is written under the same name, so its contents are
        // not overwritten.
        switch (ReadCheckpoint(existing, &error)) {
            case ReadResult::Ok: stored = existing; break;
            case ReadResult::Missing: stored = carried_; break;
            case ReadResult::Corrupt:
                Log::Warning("[GameSaveManager] Ошибка при чтении существующих данных: " + error);
                SetAside(kCheckpointFileName, error);
                break;
            case ReadResult::Unreadable:
                Log::Warning("[GameSaveManager] Ошибка при чтении существующих данных: " + error);
                break;
        }
        // 0 stands for "no model known" and leaves the selection at 1 further down.
        int recordedModel = 0;
        if (stored) {
            if (stored->unlockedCharacterModels) models = *stored->unlockedCharacterModels;
            if (index == -1) index = stored->currentActiveMapIndex < 0 ? -1 : stored->currentActiveMapIndex;
            // A location once unlocked stays unlocked, even when this scene lists fewer.
            if (stored->unlockedMaps && stored->unlockedMaps->size() >= maps.size()) {
                // Starting from the stored list keeps entries beyond the scene's own: stored
                // {1,0,1,0} with scene {1,1,0} gives {1,1,1,0}. The size test above keeps
                // merged[i] in range.
                std::vector<bool> merged = *stored->unlockedMaps;
                for (size_t i = 0; i < maps.size(); ++i) merged[i] = merged[i] || maps[i];
                maps = std::move(merged);
            }
            recordedModel = stored->selectedCharacterModel;
        }
        int selected = 1;
        // With a shop in the scene, the visible model decides and the stored selection is ignored.
        // Model numbers start at 1.
        if (shop) selected = shop->model2 && shop->model2->activeSelf() ? 2 : 1;
        else if (recordedModel > 0) selected = recordedModel;  // nothing on screen to say otherwise

        SimpleCheckpointData record;
        record.playerPosition = PositionData{savePosition.x, savePosition.y, savePosition.z};
        record.saveCubeName = saveCubeName;
        record.selectedCharacterModel = selected;
        record.unlockedCharacterModels = std::move(models);
        record.unlockedMaps = std::move(maps);
        record.currentActiveMapIndex = index;
        // Carried data and the analytics event wait for a successful write. After a failure
        // carried_ is still there for the next attempt.
        if (!WriteCheckpointRecord(record)) {
            Log::Error(std::string("[GameSaveManager] Ошибка при сохранении чекпоинта: не удалось записать ") +
                       kCheckpointFileName);
            return;
        }
        carried_.reset();
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->LogSaveComplete("checkpoint", saveCubeName);
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameSaveManager] Ошибка при сохранении чекпоинта: ") + e.what());
    }
}

// ---------------------------------------------------------------- load

void GameSaveManager::LoadCheckpoint(bool skipPreDelay, bool skipOverlay) {
    // The controller takes over the whole sequence, and the two flags go to it. The direct path
    // below has no delay or overlay, so it ignores them.
    if (GameDeathController* death = GameDeathController::Instance()) {
        death->HandlePlayerDeath(skipPreDelay, skipOverlay);
        return;
    }
    Log::Info("[GameSaveManager] GameDeathController не найден, используем прямую загрузку");
    LoadCheckpointPosition();
}

void GameSaveManager::SetLoadingOverlayVisible(bool visible) {
    if (GameDeathController* death = GameDeathController::Instance()) death->SetDeathOverlayVisible(visible);
}

void GameSaveManager::LoadCheckpointPosition() {
    try {
        if (!HasCheckpointFile()) {
            Log::Warning("[GameSaveManager] Файл чекпоинта не найден!");
            return;
        }
        std::optional<SimpleCheckpointData> record = GetCurrentCheckpoint(true);
        // A record without a position stops here and its model and maps are not applied either,
        // unlike one whose position is present but rejected.
        if (!record || !record->playerPosition) return;
        const PositionData& p = *record->playerPosition;
        // A bad position keeps the player where they are; the rest of the record still applies.
        if (const Vec3 to(p.x, p.y, p.z); IsSafePosition(to, "playerPosition")) MovePlayer(to);

        // The number is 1-based, so model 2 needs a list of at least two entries and looks at
        // entry [1]. With {true, false} that entry is false and model 1 is applied instead; a
        // record without a list also gives model 1. Testing model > 0 first keeps the index and
        // the unsigned cast valid.
        int model = record->selectedCharacterModel;
        if (StartShopManager* shop = world().FindObjectOfType<StartShopManager>(true); shop && model > 0) {
            const auto& unlocked = record->unlockedCharacterModels;
            bool available = unlocked && static_cast<size_t>(model) <= unlocked->size() && (*unlocked)[model - 1];
            shop->ApplyCharacter(available ? model : 1);
        }
        // The unlock state is loaded before the active map is chosen. A negative index means no
        // map was recorded, and the current one stays.
        if (GameLevelsManager* levels = GameLevelsManager::Instance(); levels && record->unlockedMaps) {
            levels->LoadUnlockedMapsState(*record->unlockedMaps);
            if (record->currentActiveMapIndex >= 0) levels->SetCurrentActiveMap(record->currentActiveMapIndex);
        }
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->LogLoadComplete("checkpoint", record->saveCubeName.empty() ? "Unknown" : record->saveCubeName);
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameSaveManager] Ошибка при загрузке позиции чекпоинта: ") + e.what());
    }
}

void GameSaveManager::LoadNextCheckpoint() {
    try {
        if (!HasCheckpointFile()) {
            Log::Warning("[GameSaveManager] Нет сохраненного чекпоинта для загрузки следующего!");
            return;
        }
        std::optional<SimpleCheckpointData> record = GetCurrentCheckpoint();
        if (!record) return;
        const std::string& name = record->saveCubeName;
        if (name.empty()) {
            Log::Warning("[GameSaveManager] В чекпоинте отсутствует имя SaveCube!");
            return;
        }
        // Form and number are checked separately, rather than through SaveCubeNumber, so that the
        // log tells a wrong name from a bad number.
        if (!HasSaveCubeForm(name)) {
            Log::Warning("[GameSaveManager] Неверный формат имени SaveCube: " + name);
            return;
        }
        int n = 0;
        if (!ParseInt32(NumberText(name), n)) {
            Log::Warning("[GameSaveManager] Не удалось распознать номер в имени: " + name);
            return;
        }
        // Finds the smallest number above n in one pass, in whatever order the points come. From
        // 3, with points 7, 5 and 9, the result is 5, so gaps in the numbering are fine. Points
        // whose component is disabled are passed over, and between equal numbers the first one
        // found stays.
        GameSavePoint* next = nullptr;
        int nextNumber = 0;
        for (GameSavePoint* point : world().FindObjectsOfType<GameSavePoint>()) {
            if (!point->enabled()) continue;
            const std::string& candidate = point->gameObject().name;
            if (!HasSaveCubeForm(candidate)) continue;
            std::string_view text = NumberText(candidate);
            // The minus sign is looked for in the text because comparing numbers is not enough:
            // from a current -5, a point numbered -2 would count as higher.
            int c = 0;
            // Negative numbers mark save points that are never skipped to.
            if (text.find('-') != std::string_view::npos || !ParseInt32(text, c) || c <= n) continue;
            if (!next || c < nextNumber) {
                next = point;
                nextNumber = c;
            }
        }
        if (!next) {
            Log::Warning("[GameSaveManager] Не удалось найти следующий активный SaveCube после номера " +
                         std::to_string(n));
            return;
        }
        Vec3 position = next->transform().position();
        std::string nextName = next->gameObject().name;
        // The new checkpoint is written at once, so a later load returns to this point. Passing -1
        // lets SaveCheckpoint work out the map index, and it takes the unlocks over from the file
        // that is still in place.
        MovePlayer(position);
        SaveCheckpoint(position, nextName, -1);
        Log::Info("[GameSaveManager] Перемещение на чекпоинт: " + nextName);
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameSaveManager] Ошибка при загрузке следующего чекпоинта: ") + e.what());
    }
}

// ---------------------------------------------------------------- clear

void GameSaveManager::ClearCheckpoints() {
    try {
        // Nothing to clear is not an error, and carried_ keeps what an earlier clear put there.
        if (!HasCheckpointFile()) return;
        SimpleCheckpointData record;
        std::string error;
        ReadResult read = ReadCheckpoint(record, &error);
        // Must happen before the file is deleted. The position and the save point name are not
        // copied, so the old place is not brought back.
        if (read == ReadResult::Ok) {
            // The file is also where the character unlocks live: the next checkpoint keeps them.
            carried_ = SimpleCheckpointData{};
            carried_->unlockedCharacterModels = record.unlockedCharacterModels;
            carried_->selectedCharacterModel = record.selectedCharacterModel;
        }
        // A corrupt file is moved aside instead of deleted. SetAside returns nothing, so success
        // is judged by whether the file is gone.
        if (read == ReadResult::Corrupt) {
            SetAside(kCheckpointFileName, error);
            if (!HasCheckpointFile()) Log::Info("[GameSaveManager] Чекпоинты успешно удалены");
            return;
        }
        Storage* s = storage();
        // A missing storage counts as a failed deletion and is logged as one.
        if (s && s->Delete(kCheckpointFileName))
            Log::Info("[GameSaveManager] Чекпоинты успешно удалены");
        else
            Log::Error(std::string("[GameSaveManager] Ошибка при удалении чекпоинтов: не удалось удалить ") +
                       kCheckpointFileName);
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameSaveManager] Ошибка при удалении чекпоинтов: ") + e.what());
    }
}

}  // namespace sky
