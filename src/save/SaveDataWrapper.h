#pragma once
// The records of "gamesave.json" (the full save) and of "simplecheckpoint.json".
// Fields are in file order: the serializer writes them in this order. A record or
// list read from a file may be absent (std::nullopt); the load then skips it.
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct PositionData {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const PositionData&) const = default;
};

struct PetSaveData {
    std::string name;
    bool bought = false;
    bool equipped = false;
    bool operator==(const PetSaveData&) const = default;
};

struct PetShopData {
    int freePetsReceived = 0;
    bool operator==(const PetShopData&) const = default;
};

struct OutfitCategory {
    std::string categoryName;
    std::vector<std::string> activeItems;
    bool operator==(const OutfitCategory&) const = default;
};

struct BonusData {
    std::string bonusName;
    bool isCollected = false;
    bool operator==(const BonusData&) const = default;
};

struct TutorialData {
    int currentTutorialIndex = 0;
    bool operator==(const TutorialData&) const = default;
};

// Linear volumes 0..1; a muted channel is 1e-4, the -80 dB floor.
struct AudioSaveData {
    float musicVolume = 0;
    float sfxVolume = 0;
    bool operator==(const AudioSaveData&) const = default;
};

struct SensitivityData {
    float pcSensitivityX = 20;
    float pcSensitivityY = 10;
    float mobileSensitivityX = 0.16f;
    float mobileSensitivityY = 0.5f;
    bool operator==(const SensitivityData&) const = default;
};

struct PortalData {
    std::string portalName;
    bool isOpen = false;
    bool hasBeenUsed = false;
    bool operator==(const PortalData&) const = default;
};

// "gamesave.json". Heights are in height units (world height x 100).
struct SaveDataWrapper {
    std::string playerName;
    int wins = 0;
    int maxJumpCount = 0;
    float maxJumpHeight = 0;
    int autoMaxJumpHeightIncrement = 0;
    int rebirthCount = 0;
    int winsForRebirth = 0;
    int winsIncrementStep = 0;
    float rebirthBonus = 0;
    float rebirthBonusIncrement = 0;
    std::optional<PositionData> lastPosition;
    std::optional<std::vector<PetSaveData>> pets;
    std::optional<PetShopData> petShopData;
    std::optional<std::vector<OutfitCategory>> playerOutfit;
    std::optional<std::vector<BonusData>> jumpBonuses;
    std::optional<std::vector<BonusData>> heightBonuses;
    std::optional<TutorialData> tutorialData;
    std::optional<AudioSaveData> audioSettings;
    std::optional<SensitivityData> sensitivitySettings;
    std::optional<std::vector<PortalData>> portals;
    bool operator==(const SaveDataWrapper&) const = default;
};

// "simplecheckpoint.json".
struct SimpleCheckpointData {
    std::optional<PositionData> playerPosition;
    // "SaveCube (<n>)" of the save point that wrote it; empty for a location choice
    // or the character selection.
    std::string saveCubeName;
    int selectedCharacterModel = 0;  // 1-based; 0: none recorded
    // Entry i: model i + 1 is unlocked.
    std::optional<std::vector<bool>> unlockedCharacterModels;
    // Entry i: location i is unlocked.
    std::optional<std::vector<bool>> unlockedMaps;
    int currentActiveMapIndex = -1;  // -1: not set
    bool operator==(const SimpleCheckpointData&) const = default;
};

}  // namespace sky
