#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"
#include "save/SaveDataWrapper.h"

namespace sky {

class PetManager;
class PetSpawnShop;
class Storage;

// Category name -> names of its shown items, in the order the categories lie in the scene.
using OutfitMap = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Owns the two save files: builds the full save from the live scene and writes it,
// applies it back, writes and reads the checkpoint, moves the player on to the next
// save point and clears the checkpoint.
//
// Writes are atomic (a crash mid-write leaves the previous file). Reads are tolerant:
// a key that is missing or mistyped keeps the game's current value with one warning
// and the rest of the record applies; only a file that does not parse (empty,
// truncated, not JSON, not an object) is logged and moved aside as
// "<name>.corrupt-<n>", never overwritten, and the game goes on without it. Loaded
// values are checked before they are applied: a number out of its sane range, or a
// position that is not finite, lies outside `playArea` or inside a win zone or a
// load point, is not applied and says so in one line.
//
// Nothing is written before it was loaded: when the scene starts with a save file and
// a load point that does the full load, full saves asked for before the first full
// load are held, as are those asked for while a load is being applied, and written
// once when it ends, so neither an unloaded nor a half-applied state reaches the disk.
class GameSaveManager : public Component, public SingleInstance<GameSaveManager> {
public:
    static constexpr const char* kSaveFileName = "gamesave.json";
    static constexpr const char* kCheckpointFileName = "simplecheckpoint.json";
    static constexpr const char* kCorruptSuffix = "corrupt";

    std::string savePath;
    std::string simpleCheckpointPath;
    Ref<PetManager> petManager;
    Ref<PetSpawnShop> petShop;
    Ref<GameObject> partsParent;
    Ref<GameObject> jumpBonusParent;
    Ref<GameObject> heightBonusParent;
    // Below this much free space the full save is skipped (not on Android).
    uint64_t requiredFreeSpace = 1048576;
    // Where a stored position may put the player, in world units; the scene sets its own.
    Bounds playArea = Bounds::FromMinMax(Vec3(-100000), Vec3(100000));

    // Sane ranges of loaded values; anything beyond them was not written by the game.
    static constexpr int kMaxJumpCountCap = 1000;
    static constexpr float kMaxHeightUnits = 1e9f;    // jump heights and growth, height units
    static constexpr float kMaxSensitivity = 10000;

    void Awake() override;
    void Start() override;
    void Inspect(PropertyVisitor& v) override;

    // ---- full save
    void SaveGame();
    // Builds the record from the scene and hands it to the writer; true when it was handed over.
    bool UpdateFromCurrentState();
    // The record the next save would write; none without the game state.
    std::optional<SaveDataWrapper> BuildSaveRecord();
    OutfitMap CollectOutfit();
    std::vector<BonusData> CollectBonuses(GameObject* bonusParent);
    // The parsed "gamesave.json"; none when missing or unreadable (then moved aside).
    std::optional<SaveDataWrapper> GetCurrentSave();
    bool HasSaveFile();

    // ---- full load
    void LoadGame();
    void ApplyOutfit(const OutfitMap& outfit);
    void ApplyBonuses(GameObject* bonusParent, const std::vector<BonusData>& bonuses);
    bool isApplyingLoad() const { return applyingLoad_; }
    bool hasHeldSave() const { return heldSave_; }
    // The scene started with a save file that no full load has applied yet.
    bool isAwaitingStartupLoad() const { return awaitingStartupLoad_; }

    // Whether a stored position may be given to the player: finite, inside playArea,
    // and not inside a win zone or a load point. False is logged with `what`.
    bool IsSafePosition(const Vec3& position, const char* what);

    // ---- checkpoint
    void SaveCheckpoint(const Vec3& savePosition, const std::string& saveCubeName = "", int mapIndex = -1);
    void LoadCheckpoint(bool skipPreDelay = false, bool skipOverlay = false);
    void LoadCheckpointPosition();
    bool HasCheckpointFile();
    void SetLoadingOverlayVisible(bool visible);
    void LoadNextCheckpoint();
    void ClearCheckpoints();
    // The parsed "simplecheckpoint.json"; none when missing or unreadable (then moved aside).
    // Keys that took their defaults are logged when logNotes is set.
    std::optional<SimpleCheckpointData> GetCurrentCheckpoint(bool logNotes = false);
    // Replaces the checkpoint file with a record (the character selection stores unlocks this way).
    bool WriteCheckpointRecord(const SimpleCheckpointData& record);

    // The settings slider position for stored sensitivities: mobile X / 0.16 - 0.5, else PC X / 20 - 0.5.
    static float SensitivitySliderValue(const SensitivityData& s, bool mobile);
    // The number of a save point name "SaveCube (<n>)"; none for any other form.
    static std::optional<int> SaveCubeNumber(const std::string& name);

private:
    enum class ReadResult { Missing, Ok, Corrupt, Unreadable };
    Storage* storage() const;
    GameObject* PlayerObject() const;
    void MovePlayer(const Vec3& position);
    // Keys that took their defaults are logged when logNotes is set.
    ReadResult ReadSave(SaveDataWrapper& out, std::string* error = nullptr, bool logNotes = false);
    ReadResult ReadCheckpoint(SimpleCheckpointData& out, std::string* error = nullptr, bool logNotes = false);
    void SetAside(const char* fileName, const std::string& reason);
    // A record holding the game's current values: the defaults of keys a file lacks.
    SaveDataWrapper CurrentValues();
    void HoldSave();
    // The start-up load is over (applied, or nothing to apply): held saves are written.
    void FinishStartupWait();
    // Hands the record to the storage's writer; true when it was handed over.
    bool WriteSaveFile(const SaveDataWrapper& record);
    // The writer's answer for one full save, delivered on the main thread.
    struct SaveWritten {
        Ref<GameSaveManager> manager;
        void operator()(bool written) const;
    };
    void OnSaveWritten(bool written);
    void ApplySave(const SaveDataWrapper& record);

    // One pair per group of the full save. A group whose component is not in the
    // scene writes its defaults and skips its load step.
    void CollectGameState(SaveDataWrapper& s);
    void CollectRebirth(SaveDataWrapper& s);
    void CollectPets(SaveDataWrapper& s);
    void CollectPetShop(SaveDataWrapper& s);
    void CollectTutorial(SaveDataWrapper& s);
    void CollectAudio(SaveDataWrapper& s);
    void CollectSensitivity(SaveDataWrapper& s);
    void CollectPortals(SaveDataWrapper& s);
    void ApplyGameState(const SaveDataWrapper& s);
    void ApplyRebirth(const SaveDataWrapper& s);
    void ApplyPlayerPosition(const SaveDataWrapper& s);
    void ApplyPets(const SaveDataWrapper& s);
    void ApplyPetShop(const SaveDataWrapper& s);
    void ApplyOutfitGroup(const SaveDataWrapper& s);
    void ApplyBonusGroups(const SaveDataWrapper& s);
    void ApplyTutorial(const SaveDataWrapper& s);
    void ApplyAudio(const SaveDataWrapper& s);
    void ApplySensitivity(const SaveDataWrapper& s);
    void ApplyPortals(const SaveDataWrapper& s);

    bool applyingLoad_ = false;
    bool heldSave_ = false;
    bool awaitingStartupLoad_ = false;
    // What a cleared checkpoint knew about the character models, for the next checkpoint
    // written: a change of location keeps the unlocks and the selected model.
    std::optional<SimpleCheckpointData> carried_;
};

}  // namespace sky
