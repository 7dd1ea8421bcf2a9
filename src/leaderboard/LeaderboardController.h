#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky {

class LeaderboardRow;
class MeshRenderer;
class Transform;

// One board in the city: the rows of one ranking, refreshed from LeaderboardManager on
// a cycle of its own, offset by a random delay so boards never refresh all at once.
// The board is shown only while the player is over the ground area that owns it.
class LeaderboardController : public Component {
public:
    enum class LeaderboardType { Wins = 0, Jumps = 1, Height = 2, Rebirth = 3 };
    static constexpr int kInitialRows = 20;

    LeaderboardType leaderboardType = LeaderboardType::Wins;
    Ref<Transform> leaderboardContent;  // parent of the rows
    Template rowPrefab;                 // a row carrying a LeaderboardRow
    float updateInterval = 10;          // s, scaled

    // ---- run-time state
    RoutineHandle updateCoroutine;
    std::vector<Ref<LeaderboardRow>> rowPool;  // in display order
    bool isInitialized = false;
    Ref<MeshRenderer> meshRenderer;  // the board's own mesh
    bool isVisible = false;          // as last set by SetLeaderboardVisibility
    int shownRows = 0;               // rows filled by the last refresh

    // Every direct child of the board and its own mesh, shown or hidden together.
    void SetLeaderboardVisibility(bool visible);
    // Fills the rows from the manager's list of this board's ranking.
    void Refresh();

    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine UpdateLoop(double initialDelay);
    LeaderboardRow* CreateRow();
};

const char* LeaderboardTypeName(LeaderboardController::LeaderboardType type);

}  // namespace sky
