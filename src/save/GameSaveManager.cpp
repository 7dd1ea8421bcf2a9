/*
 * Moves progress between the running game and its files, a full save and a smaller checkpoint.
 * Saving runs from SaveGame through BuildSaveRecord, which gathers the state, to WriteSaveFile,
 * and the outcome arrives later in OnSaveWritten. Loading parses the file over the current values,
 * and ApplySave pushes the record back into the game part by part. While applyingLoad_ or
 * awaitingStartupLoad_ is set, saves are only noted in heldSave_, and they are written or dropped
 * when the load is settled. A file that does not parse is set aside under another name where
 * possible.
 */
#include "save/GameSaveManager.h"

#include "save/GameSavePoint.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/storage/Storage.h"
#include "player/PlayerController.h"
#include "save/GameLoadPoint.h"
#include "save/SaveFormat.h"

namespace sky {
namespace {
constexpr const char* kTag = "[GameSaveManager] ";
}  // namespace

void GameSaveManager::Awake() {
    if (!RegisterInstance(true)) return;
    if (Storage* s = storage()) {
        savePath = s->PathFor(kSaveFileName).string();
        simpleCheckpointPath = s->PathFor(kCheckpointFileName).string();
    } else {
        Log::Error("[GameSaveManager] Storage не установлен: сохранения недоступны");
    }
}

// A scene whose load point does the full load applies the save when the player
// touches it, at the start; until then the file on disk is the only copy of the
// progress, and a save now would write the scene's fresh values over it.
void GameSaveManager::Start() {
    // Without a save file there is no progress to overwrite, so saves are open from the start.
    if (!HasSaveFile()) return;
    for (GameLoadPoint* point : world().FindObjectsOfType<GameLoadPoint>()) {
        // A point that uses the death flow, or is disabled, would not apply the full save; waiting
        // for it could hold saves back with no end.
        if (point->useSimpleCheckpoint || !point->enabled()) continue;
        awaitingStartupLoad_ = true;
        Log::Info("[GameSaveManager] Сохранения ждут загрузки gamesave.json через " + point->gameObject().name);
        return;
    }
}

void GameSaveManager::FinishStartupWait() {
    // The exchange clears the flag before SaveGame runs, which would otherwise hold the save
    // again. Outside a wait nothing happens and heldSave_ is left alone.
    if (!std::exchange(awaitingStartupLoad_, false)) return;
    if (std::exchange(heldSave_, false)) SaveGame();
}

void GameSaveManager::Inspect(PropertyVisitor& v) {
    v("savePath", savePath);
    v("simpleCheckpointPath", simpleCheckpointPath);
    v("hasSaveFile", HasSaveFile());
    v("hasCheckpointFile", HasCheckpointFile());
    v("isApplyingLoad", applyingLoad_);
    v("isAwaitingStartupLoad", awaitingStartupLoad_);
}

Storage* GameSaveManager::storage() const { return world().GetSystem<Storage>(); }

GameObject* GameSaveManager::PlayerObject() const {
    if (GameManager* gm = GameManager::Instance())
        if (PlayerController* p = gm->playerController.Get()) return &p->gameObject();
    return nullptr;
}

// Setting the position is a teleport for the character controller.
void GameSaveManager::MovePlayer(const Vec3& position) {
    if (GameObject* player = PlayerObject()) player->transform().SetPosition(position);
}

// ---------------------------------------------------------------- files

namespace {
void LogNotes(const char* fileName, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) Log::Warning(std::string(kTag) + fileName + ": " + note);
}
}  // namespace

// Missing storage reads as a missing file. The error text is set only for Corrupt; Unreadable
// leaves it empty, unlike in ReadCheckpoint, so callers word that case themselves.
GameSaveManager::ReadResult GameSaveManager::ReadSave(SaveDataWrapper& out, std::string* error, bool logNotes) {
    Storage* s = storage();
    if (!s || !s->Exists(kSaveFileName)) return ReadResult::Missing;
    std::string text;
    if (!s->ReadText(kSaveFileName, text)) return ReadResult::Unreadable;
    std::string reason;
    std::vector<std::string> notes;
    // With logNotes false the parser gets no list, so LogNotes has nothing to print.
    if (ParseSave(text, out, reason, logNotes ? &notes : nullptr)) {
        LogNotes(kSaveFileName, notes);
        return ReadResult::Ok;
    }
    if (error) *error = reason;
    return ReadResult::Corrupt;
}

GameSaveManager::ReadResult GameSaveManager::ReadCheckpoint(SimpleCheckpointData& out, std::string* error,
                                                            bool logNotes) {
    Storage* s = storage();
    if (!s || !s->Exists(kCheckpointFileName)) return ReadResult::Missing;
    std::string text;
    if (!s->ReadText(kCheckpointFileName, text)) {
        if (error) *error = std::string("не удалось прочитать ") + kCheckpointFileName;
        return ReadResult::Unreadable;
    }
    std::string reason;
    std::vector<std::string> notes;
    if (ParseCheckpoint(text, out, reason, logNotes ? &notes : nullptr)) {
        LogNotes(kCheckpointFileName, notes);
        return ReadResult::Ok;
    }
    if (error) *error = reason;
    return ReadResult::Corrupt;
}

void GameSaveManager::SetAside(const char* fileName, const std::string& reason) {
    Storage* s = storage();
    std::string moved = s ? s->MoveAside(fileName, kCorruptSuffix) : std::string();
    // An empty name means that nothing was moved, which includes having no storage at all.
    if (moved.empty()) {
        Log::Error(std::string(kTag) + "Файл " + fileName + " повреждён (" + reason + ") и не может быть отложен");
        return;
    }
    Log::Error(std::string(kTag) + "Файл " + fileName + " повреждён (" + reason + "), сохранён как " + moved +
               "; игра продолжается со значениями по умолчанию");
}

// Asking for the save can change the disk: a corrupt file is set aside here, and once it has been
// moved the next call reports it as missing.
std::optional<SaveDataWrapper> GameSaveManager::GetCurrentSave() {
    SaveDataWrapper record = CurrentValues();
    std::string error;
    switch (ReadSave(record, &error)) {
        case ReadResult::Ok: return record;
        case ReadResult::Corrupt: SetAside(kSaveFileName, error); break;
        case ReadResult::Unreadable:
            Log::Error(std::string(kTag) + "Не удалось прочитать " + kSaveFileName);
            break;
        case ReadResult::Missing: break;
    }
    return std::nullopt;
}

std::optional<SimpleCheckpointData> GameSaveManager::GetCurrentCheckpoint(bool logNotes) {
    SimpleCheckpointData record;
    std::string error;
    switch (ReadCheckpoint(record, &error, logNotes)) {
        case ReadResult::Ok: return record;
        case ReadResult::Corrupt: SetAside(kCheckpointFileName, error); break;
        case ReadResult::Unreadable: Log::Error(std::string(kTag) + error); break;
        case ReadResult::Missing: break;
    }
    return std::nullopt;
}

bool GameSaveManager::HasSaveFile() {
    Storage* s = storage();
    return s && s->Exists(kSaveFileName);
}

bool GameSaveManager::HasCheckpointFile() {
    Storage* s = storage();
    return s && s->Exists(kCheckpointFileName);
}

// ---------------------------------------------------------------- full save

void GameSaveManager::SaveGame() {
    // Either flag means that the game's values are not yet the player's loaded progress. Requests
    // made meanwhile collapse into one save later, since only a flag is kept.
    if (applyingLoad_ || awaitingStartupLoad_) {
        HoldSave();
        return;
    }
    try {
        Storage* s = storage();
        if (!s) return;
#if !defined(__ANDROID__)
        // Only a known figure below the limit stops the save; when the free space cannot be told,
        // the save goes ahead.
        if (auto free = s->FreeSpace(); free && *free < requiredFreeSpace) {
            Log::Warning("[GameSaveManager] Недостаточно места на диске для сохранения");
            return;
        }
#endif
        UpdateFromCurrentState();
    } catch (const std::filesystem::filesystem_error& e) {
        // filesystem_error derives from std::exception, so its handler has to stand first to be
        // reached.
        Log::Error(std::string("[GameSaveManager] Ошибка при сохранении игры: ") + e.what());
    } catch (const std::exception& e) {
        // C++ carries no stack trace with an exception; the line keeps its shape for the log readers.
        Log::Error(std::string("[GameSaveManager] Неожиданная ошибка при сохранении: ") + e.what() + "\nStackTrace: ");
    }
}

void GameSaveManager::HoldSave() {
    // Logged for the first held save of a wait only, since heldSave_ is set right after. Saves
    // held during a load are not logged; the load ends within the same LoadGame call.
    if (!heldSave_ && awaitingStartupLoad_ && !applyingLoad_)
        Log::Info("[GameSaveManager] Сохранение отложено до загрузки gamesave.json");
    heldSave_ = true;
}

bool GameSaveManager::UpdateFromCurrentState() {
    // Tested here as well, so a caller that does not come through SaveGame is held too. A true
    // result means that the write was handed over, not that it succeeded.
    if (applyingLoad_ || awaitingStartupLoad_) {
        HoldSave();
        return false;
    }
    std::optional<SaveDataWrapper> record = BuildSaveRecord();
    if (!record) return false;
    return WriteSaveFile(*record);
}

// Fills game state and rebirth only; the other groups keep their default-constructed values. The
// result is the base that ReadSave parses over.
SaveDataWrapper GameSaveManager::CurrentValues() {
    SaveDataWrapper s;
    CollectGameState(s);
    CollectRebirth(s);
    return s;
}

bool GameSaveManager::IsSafePosition(const Vec3& p, const char* what) {
    const std::string where = std::string(what) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                              std::to_string(p.z) + ")";
    // Non-finite coordinates are tested on their own, so the result does not rest on how Contains
    // compares NaN.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !playArea.Contains(p)) {
        Log::Warning(std::string(kTag) + where + " вне игровой области, игрок остаётся на месте");
        return false;
    }
    auto* physics = world().GetSystem<PhysicsSystem>();
    // With no physics system there are no volumes to test, so the play area alone decides.
    if (!physics) return true;
    // The player's own capsule at that place, so a zone it would touch counts.
    Vec3 bottom = p + Vec3(0, 0.5f, 0), top = p + Vec3(0, 1.5f, 0);
    // Used when the player has no CharacterController: sphere centres at 0.5 and 1.5 above p with
    // radius 0.5 cover the height from 0 to 2.
    float radius = 0.5f;
    if (GameObject* player = PlayerObject())
        if (auto* cc = player->GetComponent<CharacterController>()) {
            radius = cc->radius;
            // The end points are the centres of the round caps, so the radius comes off half the
            // height: height 1.8 and radius 0.4 give 0.5 above and below the centre. The max turns
            // a capsule shorter than its diameter into a sphere instead of swapping its ends.
            const float half = std::max(0.0f, cc->height * 0.5f - radius);
            bottom = p + cc->center - Vec3(0, half, 0);
            top = p + cc->center + Vec3(0, half, 0);
        }
    std::vector<Collider*> hits;
    // Triggers have to be included in the query, because they are the volumes being looked for.
    physics->OverlapCapsule(bottom, top, radius, hits, physics::kAllLayers, QueryTriggerInteraction::Collide);
    GameObject* self = PlayerObject();
    for (Collider* c : hits) {
        GameObject& g = c->gameObject();
        // Solid colliders do not reject the position; only active trigger volumes do.
        if (!c->isTrigger || !g.activeInHierarchy()) continue;
        // A checkpoint is a save cube's own place; every other volume (a win zone, a load
        // point, a shop, an offer) would go off the moment the player appears in it.
        if (g.GetComponent<GameSavePoint>()) continue;
        bool own = false;
        // Climbs the parents, so a trigger on a child of the player counts as the player's own.
        // With no player, self is null and no object matches.
        for (GameObject* a = &g; a && !own; a = a->parent()) own = a == self;
        if (own) continue;
        Log::Warning(std::string(kTag) + where + " внутри " + g.name + ", игрок остаётся на месте");
        return false;
    }
    return true;
}

std::optional<SaveDataWrapper> GameSaveManager::BuildSaveRecord() {
    // An empty result makes UpdateFromCurrentState leave the file alone, so no save is written
    // without a running game behind it.
    if (!GameManager::Instance()) return std::nullopt;
    SaveDataWrapper s;
    CollectGameState(s);
    CollectRebirth(s);
    GameObject* player = PlayerObject();
    Vec3 p = player ? player->transform().position() : Vec3(0);
    s.lastPosition = PositionData{p.x, p.y, p.z};
    CollectPets(s);
    CollectPetShop(s);
    // Makes the outfit present even when nothing is collected, so an empty outfit differs from a
    // record that has none.
    s.playerOutfit.emplace();
    for (auto& [category, items] : CollectOutfit()) s.playerOutfit->push_back({category, items});
    s.jumpBonuses = CollectBonuses(jumpBonusParent.Get());
    s.heightBonuses = CollectBonuses(heightBonusParent.Get());
    CollectTutorial(s);
    CollectAudio(s);
    CollectSensitivity(s);
    CollectPortals(s);
    return s;
}

// The record is serialised here; the file is written and synced on the storage's
// writer thread, and OnSaveWritten reports the outcome on the main thread.
bool GameSaveManager::WriteSaveFile(const SaveDataWrapper& record) {
    Storage* s = storage();
    if (!s) return false;
    // A file that does not read as a save is kept for inspection, never overwritten.
    // The one this manager wrote last is known good without reading it again.
    if (!s->IsOwnLatestWrite(kSaveFileName)) {
        // The parsed record is discarded; only the verdict on the file matters here.
        SaveDataWrapper existing;
        std::string error;
        if (ReadSave(existing, &error) == ReadResult::Corrupt) SetAside(kSaveFileName, error);
    }
    s->WriteTextAsync(kSaveFileName, SerializeSave(record), this, SaveWritten{Ref<GameSaveManager>(this)});
    return true;
}

void GameSaveManager::SaveWritten::operator()(bool written) const {
    // The write may finish after the manager is gone; the Ref then gives null and the result is
    // dropped.
    if (GameSaveManager* m = manager.Get()) m->OnSaveWritten(written);
}

void GameSaveManager::OnSaveWritten(bool written) {
    if (!written) {
        Log::Error(std::string("[GameSaveManager] Ошибка при сохранении игры: не удалось записать ") + kSaveFileName);
        return;
    }
    Storage* s = storage();
    // A reported success is checked against the storage, so the analytics event goes out only when
    // the file is there.
    if (!s || !s->Exists(kSaveFileName)) {
        Log::Error("[GameSaveManager] Файл не был создан после сохранения!");
        return;
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogSaveComplete("full_save", kSaveFileName);
}

OutfitMap GameSaveManager::CollectOutfit() {
    OutfitMap outfit;
    GameObject* root = partsParent.Get();
    if (!root) return outfit;
    // The tree has two levels, categories and their items, and an item counts as worn when its own
    // active flag is on. A category with nothing shown still gets an entry, with an empty list.
    for (GameObject* category : root->children()) {
        std::vector<std::string> shown;
        for (GameObject* item : category->children())
            if (item->activeSelf()) shown.push_back(item->name);
        // Two categories of one name share one entry, as in a dictionary: the later one wins.
        auto it = std::find_if(outfit.begin(), outfit.end(), [&](const auto& e) { return e.first == category->name; });
        if (it != outfit.end()) it->second = std::move(shown);
        else outfit.emplace_back(category->name, std::move(shown));
    }
    return outfit;
}

std::vector<BonusData> GameSaveManager::CollectBonuses(GameObject* bonusParent) {
    std::vector<BonusData> bonuses;
    if (!bonusParent) return bonuses;
    // A bonus that is switched off counts as collected, hence the negation, which ApplyBonuses
    // undoes. A child that no longer exists leaves no entry, and on loading that absence destroys
    // the bonus again.
    for (GameObject* bonus : bonusParent->children()) bonuses.push_back({bonus->name, !bonus->activeSelf()});
    return bonuses;
}

// ---------------------------------------------------------------- full load

void GameSaveManager::LoadGame() {
    // Stops a call made from within ApplySave, which would apply a second record over one that is
    // only half in place.
    if (applyingLoad_) {
        Log::Warning("[GameSaveManager] Загрузка уже выполняется, повторный вызов пропущен");
        return;
    }
    // Keys the file lacks or mistypes keep what the game has now.
    SaveDataWrapper record = CurrentValues();
    std::string error;
    switch (ReadSave(record, &error, true)) {
        // With no file there is nothing left to protect, so the wait ends and a held save goes
        // out.
        case ReadResult::Missing: FinishStartupWait(); return;
        case ReadResult::Unreadable:
            // Held saves stay held: the file may still hold progress that was not read.
            Log::Error(std::string(kTag) + "Не удалось прочитать " + kSaveFileName);
            return;
        case ReadResult::Corrupt:
            // Has to come before the wait ends, because FinishStartupWait may queue a new file
            // under the same name at once.
            SetAside(kSaveFileName, error);
            FinishStartupWait();
            return;
        case ReadResult::Ok: break;
    }
    // Covers the whole of ApplySave: code it triggers may ask for a save while the state is part
    // old and part loaded, and such a save is held.
    applyingLoad_ = true;
    bool applied = false;
    try {
        ApplySave(record);
        applied = true;
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameSaveManager] Ошибка при загрузке игры: ") + e.what());
    }
    // Both flags drop before the SaveGame below, which would otherwise hold the save again. They
    // drop after a caught failure too, so later saves are not blocked.
    applyingLoad_ = false;
    awaitingStartupLoad_ = false;
    bool held = std::exchange(heldSave_, false);
    if (!applied) {
        // Half applied: writing it now would make the damage permanent.
        if (held) Log::Warning("[GameSaveManager] Отложенное сохранение отменено: загрузка не завершена");
        return;
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogLoadComplete("full_load", kSaveFileName);
    if (held) SaveGame();
}

// An exception in one step skips the steps after it; LoadGame then counts the load as failed and
// discards a held save.
void GameSaveManager::ApplySave(const SaveDataWrapper& s) {
    ApplyGameState(s);
    ApplyRebirth(s);
    ApplyPlayerPosition(s);
    ApplyPets(s);
    ApplyPetShop(s);
    ApplyOutfitGroup(s);
    ApplyBonusGroups(s);
    ApplyTutorial(s);
    ApplyAudio(s);
    ApplySensitivity(s);
    ApplyPortals(s);
}

void GameSaveManager::ApplyOutfit(const OutfitMap& outfit) {
    GameObject* root = partsParent.Get();
    if (!root) {
        Log::Error("GameSaveManager: partsParent не назначен!");
        return;
    }
    // Runs before any item is switched, so a rejected record leaves the current outfit as it was.
    // CollectOutfit merges categories of one name, so its own records pass.
    for (size_t i = 0; i < outfit.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (outfit[i].first == outfit[j].first) {
                Log::Error("[GameSaveManager] Категория наряда встречается дважды: " + outfit[i].first +
                           "; наряд не загружен");
                return;
            }
    // Everything goes off first, so a category the record does not name ends with no item shown
    // instead of keeping its old one.
    for (GameObject* category : root->children())
        for (GameObject* item : category->children()) item->SetActive(false);
    for (GameObject* category : root->children()) {
        auto it = std::find_if(outfit.begin(), outfit.end(), [&](const auto& e) { return e.first == category->name; });
        if (it == outfit.end()) continue;
        // Items are matched by name: a saved name without an item in the scene is skipped, and
        // items of one category that share a name all go on.
        for (GameObject* item : category->children())
            if (std::find(it->second.begin(), it->second.end(), item->name) != it->second.end()) item->SetActive(true);
    }
}

void GameSaveManager::ApplyBonuses(GameObject* bonusParent, const std::vector<BonusData>& bonuses) {
    if (!bonusParent) return;
    // Checked before any change, so one repeated name leaves the whole group untouched.
    // CollectBonuses writes an entry per child without merging, so names under one parent have to
    // be unique.
    for (size_t i = 0; i < bonuses.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (bonuses[i].bonusName == bonuses[j].bonusName) {
                Log::Error("[GameSaveManager] Бонус встречается дважды: " + bonuses[i].bonusName +
                           "; бонусы " + bonusParent->name + " не загружены");
                return;
            }
    // A copy: hooks run by SetActive may change the hierarchy.
    std::vector<Ref<GameObject>> children(bonusParent->children().begin(), bonusParent->children().end());
    for (const Ref<GameObject>& ref : children) {
        GameObject* bonus = ref.Get();
        // A hook run for an earlier bonus may have destroyed this one; its Ref then gives null.
        if (!bonus) continue;
        auto it = std::find_if(bonuses.begin(), bonuses.end(), [&](const BonusData& b) { return b.bonusName == bonus->name; });
        // A bonus the record does not mention is treated as gone. With children A, B and C and a
        // record of A collected and B not, A goes off, B goes on and C is destroyed.
        if (it == bonuses.end()) world().Destroy(bonus);
        else bonus->SetActive(!it->isCollected);
    }
}

}  // namespace sky
