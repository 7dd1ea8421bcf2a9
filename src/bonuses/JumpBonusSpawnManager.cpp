/*
 * Tops the scene up with jump bonuses when a rebirth asks for it. StartSpawnAfterRebirth starts a
 * timed routine that works out the shortfall once, then calls SpawnBonus for each missing one with
 * a pause in between. The tagged objects in the world are the shared state: they give the count,
 * the distances to keep and the stop condition, so no separate list has to be kept in step with
 * pickups.
 */
#include "bonuses/JumpBonusSpawnManager.h"

#include <string>

#include "bonuses/BonusPlacement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {
constexpr int kPlacementAttempts = 100;
constexpr double kSpawnStep = 0.1;  // s between two bonuses of a top-up
}  // namespace

void JumpBonusSpawnManager::Awake() { TakeOverInstance(); }

void JumpBonusSpawnManager::OnDestroy() { ReleaseInstance(); }

void JumpBonusSpawnManager::Start() {
    if (!jumpBonusPrefab) Log::Error("JumpBonusSpawnManager: Не назначен префаб бонуса прыжка.");
    if (spawnPlanes.empty()) Log::Error("JumpBonusSpawnManager: Не назначены плоскости для спауна бонусов.");
}

void JumpBonusSpawnManager::StartSpawnAfterRebirth() { StartRoutine(SpawnBonusesOnce()); }

int JumpBonusSpawnManager::ActiveBonusCount() const {
    return static_cast<int>(bonusplace::TaggedPositions(world(), kTag, "").size());
}

Routine JumpBonusSpawnManager::SpawnBonusesOnce() {
    isSpawning = true;
    // The shortfall is fixed here, while the loop also recounts before each step. With a maximum
    // of 10 and 7 active, it makes three tries over 0.3 s; a failed try uses up its turn, and a
    // bonus picked up meanwhile adds none.
    const int missing = maxJumpBonuses - ActiveBonusCount();
    int spawned = 0;
    for (int i = 0; i < missing && ActiveBonusCount() < maxJumpBonuses; ++i) {
        if (SpawnBonus()) ++spawned;
        co_await WaitSeconds(kSpawnStep);
    }
    isSpawning = false;
    if (spawned > 0 && bonusParent)
        if (auto* save = GameSaveManager::Instance()) save->SaveGame();
}

std::string JumpBonusSpawnManager::SlotName(int index) { return "JumpBonus (" + std::to_string(index + 1) + ")"; }

// Needs bonusParent to be set, since the child list is read without a check. For surface 2 it
// tries "JumpBonus (3)", then "JumpBonus (3) #2", "#3" and so on.
std::string JumpBonusSpawnManager::FreeName(int surface) const {
    const std::string base = SlotName(surface);
    GameObject* parent = bonusParent.Get();
    auto taken = [parent](const std::string& name) {
        for (GameObject* c : parent->children())
            if (c->name == name && !c->isDestroyed()) return true;
        return false;
    };
    if (!taken(base)) return base;
    // A surface wide enough for two: the second one is not kept by name across starts.
    for (int k = 2;; ++k)
        if (std::string name = base + " #" + std::to_string(k); !taken(name)) return name;
}

GameObject* JumpBonusSpawnManager::SpawnBonus() {
    if (!jumpBonusPrefab || spawnPlanes.empty() || ActiveBonusCount() >= maxJumpBonuses) return nullptr;
    // One snapshot serves all the attempts, because the loop returns as soon as it has created
    // something.
    const std::vector<Vec3> taken = bonusplace::TaggedPositions(world(), kTag, "");
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        int surface = -1;
        const Vec3 p = bonusplace::RandomPosition(world().random, spawnPlanes, spawnHeightOffset, "JumpBonusSpawnManager",
                                                  surface);
        // A surface still at -1 means no position was picked; that also costs an attempt.
        if (surface < 0 || !bonusplace::FarFromAll(p, taken, minDistanceBetweenBonuses)) continue;
        GameObject* parent = bonusParent.Get();
        GameObject* bonus = world().Instantiate(jumpBonusPrefab, p, Quat(1, 0, 0, 0), parent);
        if (!bonus) return nullptr;
        // Without the tag, neither the count nor the distance check would see the new bonus.
        bonus->tag = kTag;
        if (parent) bonus->name = FreeName(surface);
        return bonus;
    }
    Log::Warning("JumpBonusSpawnManager: Не удалось найти подходящую позицию для спауна бонуса.");
    return nullptr;
}

void JumpBonusSpawnManager::Inspect(PropertyVisitor& v) {
    v("isSpawning", isSpawning);
    v("activeBonuses", ActiveBonusCount());
    v("maxJumpBonuses", maxJumpBonuses);
}

}  // namespace sky
