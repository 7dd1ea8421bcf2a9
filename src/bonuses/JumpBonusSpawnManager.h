#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace sky {

// Puts the collectible jump bonuses back after a rebirth: tops the scene up to
// maxJumpBonuses active objects tagged "JumpBonus", at random places over its spawn
// surfaces. Nothing spawns at start.
//
// With bonusParent set, a new bonus goes under it named "JumpBonus (<n>)" after the
// spawn surface it stands on (the n-th, from 1), so the save, which keeps the bonuses
// under that parent by name, keeps it too; a scene that places one bonus per surface
// under the same names finds each one again on the next start. Without it a new bonus
// has no parent and keeps the template's name. A top-up that spawned something saves
// the game when it ends, so a relaunch right after a rebirth finds the new bonuses.
class JumpBonusSpawnManager : public Component, public SingleInstance<JumpBonusSpawnManager> {
public:
    Template jumpBonusPrefab;  // carries a JumpBonusController
    int maxJumpBonuses = 10;
    std::vector<Ref<Transform>> spawnPlanes;
    float minDistanceBetweenBonuses = 2;  // m, to every active jump bonus
    float spawnHeightOffset = 1;          // m above the surface's origin
    Ref<GameObject> bonusParent;          // the save's jump bonus root; none: no parent

    // ---- run-time state
    bool isSpawning = false;

    static constexpr const char* kTag = "JumpBonus";

    // Timed: up to maxJumpBonuses, 0.1 s apart.
    Routine SpawnBonusesOnce();
    void StartSpawnAfterRebirth();
    int ActiveBonusCount() const;
    // One bonus at a free place; the new object, or null after 100 places in a row too close.
    GameObject* SpawnBonus();
    // The name of a bonus spawned over surface `index` (0-based): "JumpBonus (<index + 1>)".
    static std::string SlotName(int index);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    std::string FreeName(int surface) const;
};

}  // namespace sky
