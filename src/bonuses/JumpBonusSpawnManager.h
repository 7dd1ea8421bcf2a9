#pragma once
// Placeholder until the bonus spawning lands: a rebirth asks it to put the collectible
// jump bonuses back. It only counts the requests. Not placed in any scene yet.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class JumpBonusSpawnManager : public Component, public SingleInstance<JumpBonusSpawnManager> {
public:
    int spawnRequests = 0;
    void Awake() override { RegisterInstance(); }
    Routine SpawnBonusesOnce() {
        ++spawnRequests;
        co_return;
    }
};
}  // namespace sky
