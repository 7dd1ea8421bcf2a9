/*
 * Builds the JSON description of the save state for the automation dump. SaveDumpSection passes
 * both files through FileSection, which reads and parses each into a scratch record, then adds
 * flags taken from the save manager.
 */
#include "save/SaveDump.h"

#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "save/GameSaveManager.h"
#include "save/SaveFormat.h"
#include "save/SaveJson.h"

namespace sky {
namespace {

// Sets valid to false before the first return, so the caller can test it even when the file or the
// storage is absent. The record holds file data only when valid ends up true.
template <class Record, class Parse>
Json FileSection(Storage* storage, const char* name, Parse parse, Record& record, bool& valid) {
    Json j = Json::object();
    j["name"] = name;
    bool exists = storage && storage->Exists(name);
    j["exists"] = exists;
    valid = false;
    if (!exists) return j;
    std::string text, error;
    std::vector<std::string> notes;
    if (!storage->ReadText(name, text)) error = "unreadable";
    else valid = parse(text, record, error, &notes);
    j["valid"] = valid;
    if (!valid) j["error"] = error;
    // Keys a load would take defaults for: missing or mistyped.
    if (!notes.empty()) j["notes"] = notes;
    return j;
}

}  // namespace

nlohmann::ordered_json SaveDumpSection(World& world) {
    Storage* storage = world.GetSystem<Storage>();
    Json out = Json::object();
    SaveDataWrapper save;
    bool saveValid = false;
    out["saveFile"] = FileSection(storage, GameSaveManager::kSaveFileName, ParseSave, save, saveValid);
    SimpleCheckpointData checkpoint;
    bool checkpointValid = false;
    Json cp = FileSection(storage, GameSaveManager::kCheckpointFileName, ParseCheckpoint, checkpoint, checkpointValid);
    // The key stays in place for a missing or bad file, with null instead of a record full of
    // defaults.
    cp["checkpoint"] = checkpointValid ? CheckpointToJson(checkpoint) : Json(nullptr);
    out["checkpointFile"] = std::move(cp);
    Json manager = Json::object();
    GameSaveManager* m = GameSaveManager::Instance();
    manager["present"] = m != nullptr;
    // The null test comes first, so without a manager these flags read false.
    manager["applyingLoad"] = m && m->isApplyingLoad();
    manager["heldSave"] = m && m->hasHeldSave();
    manager["awaitingStartupLoad"] = m && m->isAwaitingStartupLoad();
    out["manager"] = std::move(manager);
    return out;
}

}  // namespace sky
