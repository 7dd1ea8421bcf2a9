/*
 * Turns the current state of the rankings into JSON without recomputing or refreshing anything.
 * The manager part reads the cached lists, while the board part reads the label texts back from
 * the rows, so the two can differ until a board's next refresh. Keys come out in the order they
 * are assigned.
 */
#include "leaderboard/LeaderboardDump.h"

#include "leaderboard/LeaderboardController.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardRow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;
using Type = LeaderboardController::LeaderboardType;

// A missing label gives an empty string, so a row still has its three columns.
std::string TextOf(const Ref<Text>& label) {
    const Text* t = label.Get();
    return t ? t->text : std::string();
}

Json Manager(const LeaderboardManager& m) {
    Json out;
    out["updates"] = m.updateCount;
    Json ranks = Json::object();
    for (Type type : {Type::Wins, Type::Jumps, Type::Height, Type::Rebirth}) {
        const LeaderboardManager::Entries list = m.GetLeaderboardData(type);
        // Stays null when the list holds no player entry, as when it was gathered without a
        // GameManager; otherwise the rank counts from 1.
        Json rank = nullptr;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].IsPlayer) rank = static_cast<int>(i) + 1;
        ranks[LeaderboardTypeName(type)] = rank;
    }
    // Any of the lists would do for the count, since all are sorted copies of one gathering.
    out["entries"] = static_cast<int>(m.GetLeaderboardData(Type::Wins).size());
    out["playerRank"] = std::move(ranks);
    return out;
}

Json Board(const LeaderboardController& b) {
    Json out;
    out["path"] = b.gameObject().Path();
    out["type"] = LeaderboardTypeName(b.leaderboardType);
    out["visible"] = b.isVisible;
    out["shownRows"] = b.shownRows;
    // A hidden board still reports its row count but has no "rows" key.
    if (!b.isVisible) return out;
    Json rows = Json::array();
    for (const auto& r : b.rowPool) {
        const LeaderboardRow* row = r.Get();
        // Pooled rows the last refresh did not fill are inactive and are skipped.
        if (!row || !row->gameObject().activeSelf()) continue;
        rows.push_back(Json::array({TextOf(row->rankText), TextOf(row->nameText), TextOf(row->scoreText)}));
    }
    out["rows"] = std::move(rows);
    return out;
}

}  // namespace

nlohmann::ordered_json LeaderboardDumpSection(World& world) {
    LeaderboardManager* manager = LeaderboardManager::Instance();
    const auto boards = world.FindObjectsOfType<LeaderboardController>(true);
    if (!manager && boards.empty()) return nullptr;
    Json out;
    out["manager"] = manager ? Manager(*manager) : Json(nullptr);
    Json list = Json::array();
    for (const LeaderboardController* b : boards) list.push_back(Board(*b));
    out["boards"] = std::move(list);
    return out;
}

}  // namespace sky
