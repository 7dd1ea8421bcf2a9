/*
 * Keeps a pool of row objects and refills it from the cached ranking of LeaderboardManager on a
 * repeating routine. Start builds the pool, hides the board and launches that routine. Refreshing
 * goes on whether or not the board is shown, so visibility only switches objects on and off and
 * never triggers a refill.
 */
#include "leaderboard/LeaderboardController.h"

#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardRow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

namespace sky {

const char* LeaderboardTypeName(LeaderboardController::LeaderboardType type) {
    switch (type) {
        case LeaderboardController::LeaderboardType::Wins: return "Wins";
        case LeaderboardController::LeaderboardType::Jumps: return "Jumps";
        case LeaderboardController::LeaderboardType::Height: return "Height";
        case LeaderboardController::LeaderboardType::Rebirth: return "Rebirth";
    }
    return "Wins";
}

void LeaderboardController::Start() {
    // Returning here leaves isInitialized false and starts no refresh routine.
    if (!leaderboardContent || !rowPrefab) {
        Log::Error("LeaderboardController: не назначены необходимые компоненты на " + gameObject().name);
        return;
    }
    for (int i = 0; i < kInitialRows; ++i)
        if (LeaderboardRow* row = CreateRow()) row->gameObject().SetActive(false);
    isInitialized = true;
    // Must be looked up before the board is hidden on the next line, otherwise its own mesh would
    // stay drawn.
    meshRenderer = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
    SetLeaderboardVisibility(false);
    updateCoroutine = StartRoutine(UpdateLoop(world().random.Range(0.0f, 1.0f)));
}

void LeaderboardController::OnDestroy() {
    // The handle is empty if Start returned early.
    if (updateCoroutine) StopRoutine(updateCoroutine);
}

LeaderboardRow* LeaderboardController::CreateRow() {
    Transform* content = leaderboardContent.Get();
    if (!content) return nullptr;
    GameObject* g = world().Instantiate(rowPrefab, &content->gameObject());
    LeaderboardRow* row = g ? g->GetComponent<LeaderboardRow>() : nullptr;
    if (!row) {
        Log::Error("LeaderboardController: у шаблона строки нет LeaderboardRow");
        // An instance without the row component never enters the pool, so it is destroyed here
        // rather than left under the content.
        if (g) world().Destroy(g);
        return nullptr;
    }
    rowPool.emplace_back(row);
    return row;
}

Routine LeaderboardController::UpdateLoop(double initialDelay) {
    co_await WaitSeconds(initialDelay);
    while (true) {
        Refresh();
        // The lower bound keeps a zero or negative interval from resuming the loop without a wait.
        // With both intervals at 10 s, a list can be about 10 s old when read and then stay up for
        // another 10 s.
        co_await WaitSeconds(std::max(0.01f, updateInterval));
    }
}

void LeaderboardController::Refresh() {
    // Hiding every row first means a shorter list leaves no stale rows behind: after 12 entries
    // and then 9, rows 10 to 12 stay hidden.
    for (auto& r : rowPool)
        if (LeaderboardRow* row = r.Get()) row->gameObject().SetActive(false);
    shownRows = 0;
    LeaderboardManager* manager = LeaderboardManager::Instance();
    if (!manager) return;  // no rankings in this scene: the board stays empty
    const LeaderboardManager::Entries entries = manager->GetLeaderboardData(leaderboardType);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entry i uses pooled row i, and the pool grows once the list is longer than it, so entry
        // 21 adds a row to the initial 20.
        LeaderboardRow* row = i < rowPool.size() ? rowPool[i].Get() : CreateRow();
        if (!row) continue;
        row->gameObject().SetActive(true);
        row->SetData(entries[i], static_cast<int>(i) + 1, leaderboardType);
        ++shownRows;
    }
}

void LeaderboardController::SetLeaderboardVisibility(bool visible) {
    isVisible = visible;
    // Only direct children are switched; deeper objects keep their own active flags.
    for (GameObject* child : gameObject().children()) child->SetActive(visible);
    if (MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(visible);
}

void LeaderboardController::Inspect(PropertyVisitor& v) {
    v("leaderboardType", LeaderboardTypeName(leaderboardType));
    v("isInitialized", isInitialized);
    v("isVisible", isVisible);
    v("rows", static_cast<int>(rowPool.size()));
    v("shownRows", shownRows);
}

}  // namespace sky
