#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Transform;

// Keeps up to maxGrenades grenades lying on the arena's floor areas, one new one per
// cooldown, each aimed at the arena's bot.
class SpawnGrenadeManager : public Component {
public:
    std::vector<Ref<Transform>> spawnPlanes;
    Template grenadePrefab;  // carries a GrenadeController and a rigid body
    int maxGrenades = 5;
    float minDistanceBetweenGrenades = 1.5f;  // units
    float spawnCooldown = 3;                  // s
    Ref<GameObject> targetBot;
    Ref<GameObject> botContactTrigger;

    // ---- run-time state
    bool canSpawn = true;
    std::vector<Vec3> activeGrenadePositions;

    static constexpr int kPlacementTries = 30;

    // Grenades present now, thrown ones included until they are gone.
    int CountGrenades();

    void Start() override;
    void Update() override;

private:
    void SpawnGrenade();
    bool PickPosition(Vec3& out);
    Routine Cooldown();
};

}  // namespace sky
