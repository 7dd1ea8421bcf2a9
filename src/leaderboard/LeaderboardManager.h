#pragma once
#include <map>
#include <string>
#include <vector>

#include "leaderboard/LeaderboardController.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class GameManager;
class RebirthController;

// Ranks the player among the live ground bots in four lists (wins, jumps, height,
// rebirths), recomputed from the scene every updateInterval seconds. The lists hold
// every entry; ties keep the gathering order (bots first, the player last), so the
// player stands below every bot with the same value.
class LeaderboardManager : public Component, public SingleInstance<LeaderboardManager> {
public:
    using LeaderboardType = LeaderboardController::LeaderboardType;
    struct LeaderboardEntryData {
        std::string Name;
        int Wins = 0;
        int MaxJumpCount = 0;
        float MaxJumpHeight = 0;  // m
        bool IsPlayer = false;
        int RebirthCount = 0;
    };
    using Entries = std::vector<LeaderboardEntryData>;

    float updateInterval = 10;  // s, scaled
    Ref<GameManager> gameManager;  // empty: found before the first frame

    // ---- run-time state
    std::map<LeaderboardType, Entries> cachedLeaderboards;
    int updateCount = 0;

    // The sorted list of a ranking; empty before the first recomputation.
    Entries GetLeaderboardData(LeaderboardType type) const;
    void UpdateAllLeaderboards();
    // The entries as the scene stands now: every live bot, then the player.
    Entries GatherEntries();
    // Stable, highest key first.
    static void SortFor(LeaderboardType type, Entries& entries);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine UpdateLoop();
    bool warnedNoGame_ = false;
    Ref<RebirthController> rebirth_;
};

}  // namespace sky
