/*
 * Collects one entry per live bot plus the player, then caches a sorted copy for each ranking.
 * Boards read those cached copies, so between two recomputations they all see the same snapshot.
 * The first lists are computed in Start, before the repeating routine begins.
 */
#include "leaderboard/LeaderboardManager.h"

#include <algorithm>

#include "bots/BotController.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progression/RebirthController.h"

namespace sky {
namespace {

// A ranking left out of this table would never be cached, and GetLeaderboardData would return an
// empty list for it.
constexpr LeaderboardController::LeaderboardType kTypes[] = {
    LeaderboardController::LeaderboardType::Wins, LeaderboardController::LeaderboardType::Jumps,
    LeaderboardController::LeaderboardType::Height, LeaderboardController::LeaderboardType::Rebirth};

// Gives all rankings one comparable type; whole counts convert exactly up to 16,777,216.
float KeyOf(const LeaderboardManager::LeaderboardEntryData& e, LeaderboardController::LeaderboardType type) {
    switch (type) {
        case LeaderboardController::LeaderboardType::Wins: return static_cast<float>(e.Wins);
        case LeaderboardController::LeaderboardType::Jumps: return static_cast<float>(e.MaxJumpCount);
        case LeaderboardController::LeaderboardType::Height: return e.MaxJumpHeight;
        case LeaderboardController::LeaderboardType::Rebirth: return static_cast<float>(e.RebirthCount);
    }
    return 0;
}

}  // namespace

void LeaderboardManager::Awake() { RegisterInstance(); }

void LeaderboardManager::OnDestroy() { ReleaseInstance(); }

void LeaderboardManager::Start() {
    if (!gameManager) gameManager = Ref<GameManager>(GameManager::Instance());
    UpdateAllLeaderboards();
    StartRoutine(UpdateLoop());
}

Routine LeaderboardManager::UpdateLoop() {
    while (true) {
        // The wait comes first because Start has just computed the lists.
        co_await WaitSeconds(std::max(0.01f, updateInterval));
        UpdateAllLeaderboards();
    }
}

LeaderboardManager::Entries LeaderboardManager::GetLeaderboardData(LeaderboardType type) const {
    auto it = cachedLeaderboards.find(type);
    // Returns a copy, so a caller's list is unaffected by the next recomputation.
    return it == cachedLeaderboards.end() ? Entries{} : it->second;
}

LeaderboardManager::Entries LeaderboardManager::GatherEntries() {
    Entries entries;
    for (BotController* bot : BotController::InScene(world())) {
        // A bot caught in its death animation is no longer a rival.
        if (!bot->IsAlive()) continue;
        entries.push_back({bot->randomName, bot->botWins, bot->maxJumpCount, bot->maxJumpHeight, false,
                           bot->rebirthCount});
    }
    // Looked up again on each gathering while empty, so a GameManager that appears later still
    // brings the player into the lists.
    if (!gameManager) gameManager = Ref<GameManager>(GameManager::Instance());
    GameManager* gm = gameManager.Get();
    if (!gm) {
        // Without the game state the bots still rank among themselves.
        if (!warnedNoGame_) Log::Warning("LeaderboardManager: GameManager не найден, игрок не попадёт в таблицу");
        // Limits the warning to one, since this path can repeat on every cycle.
        warnedNoGame_ = true;
        return entries;
    }
    // The scene's one rebirth counter, looked for again only once it is gone or switched off.
    const RebirthController* rebirth = rebirth_.Get();
    if (!rebirth || !rebirth->gameObject().activeInHierarchy() || rebirth->gameObject().isDestroyed()) {
        rebirth = world().FindObjectOfType<RebirthController>();
        // The reference stores a non-const pointer, while this method only reads through it. If
        // the search finds nothing, the player counts as having 0 rebirths.
        rebirth_ = const_cast<RebirthController*>(rebirth);
    }
    // The player's height is kept in units of 1/100 m, so 250 becomes 2.5 and compares directly
    // with the bots' metres. Adding the player last is what places them below bots on ties.
    entries.push_back({gm->playerName, gm->Wins, gm->MaxJumpCount, gm->MaxJumpHeight / 100.0f, true,
                       rebirth ? rebirth->rebirthCount : 0});
    return entries;
}

void LeaderboardManager::SortFor(LeaderboardType type, Entries& entries) {
    // With bots at 5 and 7 wins and the player at 7, the order is bot 7, player 7, bot 5, which
    // ranks the player second.
    std::stable_sort(entries.begin(), entries.end(), [type](const LeaderboardEntryData& a, const LeaderboardEntryData& b) {
        return KeyOf(a, type) > KeyOf(b, type);
    });
}

void LeaderboardManager::UpdateAllLeaderboards() {
    const Entries entries = GatherEntries();
    for (LeaderboardType type : kTypes) {
        // Each ranking sorts a fresh copy, so ties fall back to the gathering order and not to the
        // order of the previous ranking.
        Entries sorted = entries;
        SortFor(type, sorted);
        cachedLeaderboards[type] = std::move(sorted);
    }
    ++updateCount;
}

void LeaderboardManager::Inspect(PropertyVisitor& v) {
    v("updateInterval", updateInterval);
    v("updateCount", updateCount);
}

}  // namespace sky
