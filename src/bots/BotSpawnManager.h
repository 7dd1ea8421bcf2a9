#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

// Creates ground bots from a template at one point, at random intervals, up to a limit,
// and dresses each in a random outfit, hair colour and sometimes pets.
class BotSpawnManager : public Component {
public:
    Template botPrefab;
    Ref<Transform> teleportPoint;  // new bots appear at its position
    // Outfit categories, below the bot's "Characters" child.
    std::string bagPath = "Parts/Bag";
    std::string glovePath = "Parts/Glove";
    std::string bottomPath = "Parts/Bottom";
    std::string shoesPath = "Parts/Shoes";
    std::string topPath = "Parts/Top";
    std::string hairPath = "Parts/Hair";  // also gets a random colour
    std::string facePath = "Parts/Face";
    std::string eyewearPath = "Parts/Eyewear";
    float minSpawnInterval = 10;  // s
    float maxSpawnInterval = 60;  // s
    int maxBots = 10;
    bool allowNoBag = true;
    bool allowNoGlove = false;
    bool allowNoBottom = false;
    bool allowNoShoes = false;
    bool allowNoTop = false;
    bool allowNoHair = true;
    bool allowNoFace = false;
    bool allowNoEyewear = true;
    std::string petsPath = "Bot/Pets";  // below the bot's root
    float petChance = 0.2f;             // 0..1, any pets at all
    float allPetsChance = 0.3f;         // 0..1, four pets once it has some
    std::vector<Color> hairColors;

    // ---- run-time state
    int currentBots = 0;

    BotSpawnManager();

    void SpawnBot();
    void HandleBotDestroyed();
    // Bots created since the scene began (for the inspector and tests).
    int spawnedCount() const { return spawned_; }

    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine SpawnRoutine();
    void EnableRandomChild(GameObject& parent, const std::string& relativePath, bool allowEmpty);
    void HandlePets(GameObject& bot);

    int spawned_ = 0;
};

}  // namespace sky
