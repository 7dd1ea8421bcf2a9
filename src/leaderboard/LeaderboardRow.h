#pragma once
#include "leaderboard/LeaderboardManager.h"
#include "platform/core/Component.h"

namespace sky {

class Text;

// One line of a board: rank, name and the score of the board's ranking; the
// player's own line is green. Names show exactly as written (never parsed as tags).
class LeaderboardRow : public Component {
public:
    Ref<Text> rankText;
    Ref<Text> nameText;
    Ref<Text> scoreText;

    void SetData(const LeaderboardManager::LeaderboardEntryData& data, int position,
                 LeaderboardController::LeaderboardType type);
    // The score as the board shows it: heights rounded to the even neighbour on halves.
    static std::string ScoreOf(const LeaderboardManager::LeaderboardEntryData& data,
                               LeaderboardController::LeaderboardType type);
};

}  // namespace sky
