#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace sky {

class HeightBonusController;

// The height bonuses of one ground area: fills its spawn surfaces with up to
// maxHeightBonuses bonuses of 1, 2, 3 or 5 m (drawn by weight), keeps them topped up,
// and is switched on and off by the area as the player enters and leaves it. Its
// bonuses live under the child "BonusContainer", which hides with the manager.
class HeightBonusSpawnManager : public Component {
public:
    Template heightBonusPrefab;  // carries a HeightBonusController
    int maxHeightBonuses = 50;
    std::vector<Ref<Transform>> spawnPlanes;  // each should carry a collider
    float minDistanceBetweenBonuses = 2;      // m, to every height bonus in the scene
    float spawnHeightOffset = 1;              // m above the surface's origin
    float spawnTimeMin = 10;                  // s between two respawns
    float spawnTimeMax = 30;                  // s
    float oneMetreProbability = 70;           // weights, percent
    float twoMetreProbability = 50;
    float threeMetreProbability = 25;
    float fiveMetreProbability = 10;

    // ---- run-time state
    std::vector<std::pair<float, float>> heightProbabilities;  // metres -> weight, in the order 1, 2, 3, 5
    bool isSpawning = false;                                   // the respawn routine runs
    bool isSpawningEnabled = true;
    Ref<GameObject> bonusContainer;
    // Its own draws (places, values, waits): bonuses that keep spawning while the player
    // walks the streets leave the world's randomness (bots, effects) as it would be.
    Random random;

    static constexpr const char* kBonusName = "HeightBonus";

    void EnableAllBonuses();
    void DisableAllBonuses();
    void OnBonusCollected(HeightBonusController& bonus);
    // HeightBonusControllers under the container, hidden ones included, named "...HeightBonus...".
    int GetCurrentBonusCount() const;
    float GetRandomSpawnTime();
    // One value of heightProbabilities, drawn by weight; 1 when none is reached.
    float DrawHeight();
    // One bonus at a free place, when below the limit; the new bonus or null.
    HeightBonusController* SpawnBonus();

    void Awake() override;
    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine FillRoutine();
    Routine MonitorRoutine();
    Routine RespawnRoutine(int count);
    void NormaliseWeights();
    GameObject* Container();

    bool inert_ = false;  // no container: nothing to do
};

}  // namespace sky
