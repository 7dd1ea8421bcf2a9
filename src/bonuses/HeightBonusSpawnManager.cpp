/*
 * Stocks a ground area's container with height bonuses at random free places. Start finds and
 * hides the container, scales the weights and starts the routines; EnableAllBonuses shows it and
 * starts a quick fill. MonitorRoutine looks for gaps and hands them to RespawnRoutine, which waits
 * longer between bonuses. Fill and respawn both go through SpawnBonus, which checks the limit
 * itself. The number out is counted from the container's children each time, so a pickup needs no
 * counter updated.
 */
#include "bonuses/HeightBonusSpawnManager.h"

#include <cmath>
#include <string>

#include "bonuses/BonusPlacement.h"
#include "bonuses/HeightBonusController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"

namespace sky {
namespace {
constexpr int kPlacementAttempts = 100;
constexpr double kFillStep = 0.1;      // s between two bonuses of a fill
constexpr double kMonitorStep = 1.0;   // s between two looks for missing bonuses
}  // namespace

void HeightBonusSpawnManager::Awake() {
    // Seeded by the area's name (FNV-1a), the same on every machine.
    const GameObject* area = gameObject().parent();
    // Areas of the same name get the same seed, and renaming an area changes its draws. Without a
    // parent the object's own name serves.
    const std::string& name = area ? area->name : gameObject().name;
    uint64_t seed = 1469598103934665603ull;
    // The bytes must be unsigned: where char is signed, a non-ASCII byte would be sign-extended in
    // the xor and give another seed.
    for (unsigned char c : name) seed = (seed ^ c) * 1099511628211ull;
    random.Seed(seed);
}

GameObject* HeightBonusSpawnManager::Container() {
    // The ground area may switch this manager before its own first frame.
    if (!bonusContainer) bonusContainer = gameObject().FindChild("BonusContainer");
    return bonusContainer.Get();
}

void HeightBonusSpawnManager::Start() {
    // This call also fills bonusContainer, which GetCurrentBonusCount and SpawnBonus read directly
    // without searching for it.
    if (!Container()) {
        Log::Error("HeightBonusSpawnManager: Не найден BonusContainer");
        inert_ = true;
        return;
    }
    DisableAllBonuses();
    if (!heightBonusPrefab || spawnPlanes.empty()) return;
    NormaliseWeights();
    heightProbabilities.clear();
    heightProbabilities.emplace_back(1.0f, oneMetreProbability);
    heightProbabilities.emplace_back(2.0f, twoMetreProbability);
    heightProbabilities.emplace_back(3.0f, threeMetreProbability);
    heightProbabilities.emplace_back(5.0f, fiveMetreProbability);
    StartRoutine(FillRoutine());
    StartRoutine(MonitorRoutine());
}

// Scales the weights to a sum of 100 and keeps their ratios. The defaults 70, 50, 25 and 10 add up
// to 155, so they become about 45.2, 32.3, 16.1 and 6.5.
void HeightBonusSpawnManager::NormaliseWeights() {
    const float sum = oneMetreProbability + twoMetreProbability + threeMetreProbability + fiveMetreProbability;
    if (std::abs(sum - 100.0f) <= 0.01f) return;
    Log::Warning("HeightBonusSpawnManager: Сумма вероятностей спауна равна " + text::Shortest(sum) +
                 "%. Она должна быть 100%. Корректируем значения.");
    if (sum <= 0) return;  // nothing to scale; the draw then always gives 1
    const float k = 100.0f / sum;
    oneMetreProbability *= k;
    twoMetreProbability *= k;
    threeMetreProbability *= k;
    fiveMetreProbability *= k;
}

// ---------------------------------------------------------------- switching

void HeightBonusSpawnManager::EnableAllBonuses() {
    if (GameObject* c = Container()) c->SetActive(true);
    // Must be set before the fill starts, because FillRoutine loops only while it is true.
    isSpawningEnabled = true;
    if (!inert_ && GetCurrentBonusCount() < maxHeightBonuses) StartRoutine(FillRoutine());
}

void HeightBonusSpawnManager::DisableAllBonuses() {
    StopAllRoutines();
    isSpawningEnabled = false;
    if (GameObject* c = Container()) c->SetActive(false);
}

// ---------------------------------------------------------------- routines

Routine HeightBonusSpawnManager::FillRoutine() {
    int count = GetCurrentBonusCount();
    while (count < maxHeightBonuses && isSpawningEnabled) {
        SpawnBonus();
        count = GetCurrentBonusCount();
        co_await WaitSeconds(kFillStep);
    }
}

Routine HeightBonusSpawnManager::MonitorRoutine() {
    for (;;) {
        co_await WaitSeconds(kMonitorStep);
        const int count = GetCurrentBonusCount();
        // isSpawning keeps a second respawn from starting while one is still waiting between
        // bonuses. With 47 of 50 out, the routine is asked for 3.
        if (isSpawningEnabled && count < maxHeightBonuses && !isSpawning)
            StartRoutine(RespawnRoutine(maxHeightBonuses - count));
    }
}

Routine HeightBonusSpawnManager::RespawnRoutine(int count) {
    isSpawning = true;
    for (int i = 0; i < count; ++i) {
        // Counted again after each wait, since a fill may have closed the gap meanwhile.
        if (GetCurrentBonusCount() >= maxHeightBonuses) break;
        SpawnBonus();
        co_await WaitSeconds(GetRandomSpawnTime());
    }
    isSpawning = false;
}

// ---------------------------------------------------------------- bonuses

int HeightBonusSpawnManager::GetCurrentBonusCount() const {
    GameObject* c = bonusContainer.Get();
    if (!c) return 0;
    int n = 0;
    for (HeightBonusController* b : c->GetComponentsInChildren<HeightBonusController>(true))
        if (!b->gameObject().isDestroyed() && b->gameObject().name.find(kBonusName) != std::string::npos) ++n;
    return n;
}

float HeightBonusSpawnManager::GetRandomSpawnTime() { return random.Range(spawnTimeMin, spawnTimeMax); }

// Walks the running sum until it reaches the draw. With weights 45.2, 32.3, 16.1 and 6.5, a draw
// of 80 passes 45.2 and 77.5 and stops at 93.6, giving 3 m.
float HeightBonusSpawnManager::DrawHeight() {
    float total = 0;
    for (const auto& [metres, weight] : heightProbabilities) total += weight;
    const float r = random.Range(0.0f, total);
    float running = 0;
    for (const auto& [metres, weight] : heightProbabilities) {
        running += weight;
        if (running >= r) return metres;
    }
    return 1;
}

HeightBonusController* HeightBonusSpawnManager::SpawnBonus() {
    GameObject* container = bonusContainer.Get();
    if (!container || !heightBonusPrefab || GetCurrentBonusCount() >= maxHeightBonuses) return nullptr;
    // Read once before the attempts, as at most one bonus is placed per call. It covers active
    // bonuses of other areas too.
    const std::vector<Vec3> taken = bonusplace::TaggedPositions(world(), kBonusName, kBonusName);
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        int surface = -1;
        const Vec3 p = bonusplace::RandomPosition(random, spawnPlanes, spawnHeightOffset, "HeightBonusSpawnManager",
                                                  surface);
        if (surface < 0 || !bonusplace::FarFromAll(p, taken, minDistanceBetweenBonuses)) continue;
        GameObject* bonus = world().Instantiate(heightBonusPrefab, p, Quat(1, 0, 0, 0), container);
        if (!bonus) return nullptr;
        // Both name and tag are needed: the count goes by name, the spacing check by tag and name.
        bonus->name = kBonusName;
        bonus->tag = kBonusName;
        auto* controller = bonus->GetComponent<HeightBonusController>();
        if (!controller) {
            Log::Error("HeightBonusSpawnManager: на префабе нет HeightBonusController");
            world().Destroy(bonus);
            return nullptr;
        }
        controller->spawnManager = this;
        // The value has to be in place before the bonus's own Start, which takes its size and
        // colour from it.
        controller->heightIncreaseM = DrawHeight();
        return controller;
    }
    return nullptr;
}

void HeightBonusSpawnManager::OnBonusCollected(HeightBonusController& bonus) { world().Destroy(&bonus.gameObject()); }

void HeightBonusSpawnManager::Inspect(PropertyVisitor& v) {
    v("isSpawningEnabled", isSpawningEnabled);
    v("isSpawning", isSpawning);
    v("count", GetCurrentBonusCount());
    v("maxHeightBonuses", maxHeightBonuses);
}

}  // namespace sky
