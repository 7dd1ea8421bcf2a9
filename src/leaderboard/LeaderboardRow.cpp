/*
 * Writes one ranking entry into the three labels of a row, formatting the value that belongs to
 * the board's ranking.
 */
#include "leaderboard/LeaderboardRow.h"

#include <string>

#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

// A label that is not assigned is skipped, and the others are still filled.
void Fill(Text* label, std::string value, const Color& color) {
    if (!label) return;
    label->SetPlainText(std::move(value));
    label->color = color;
}

}  // namespace

std::string LeaderboardRow::ScoreOf(const LeaderboardManager::LeaderboardEntryData& data,
                                    LeaderboardController::LeaderboardType type) {
    switch (type) {
        case LeaderboardController::LeaderboardType::Wins: return text::Integer(data.Wins);
        case LeaderboardController::LeaderboardType::Jumps: return text::Integer(data.MaxJumpCount);
        case LeaderboardController::LeaderboardType::Rebirth: return text::Integer(data.RebirthCount);
        case LeaderboardController::LeaderboardType::Height:
            // 2.5 shows as 2 and 3.5 as 4. Sorting uses the unrounded height, so neighbouring rows
            // may show the same number.
            return text::Integer(text::RoundHalfEvenToInt(data.MaxJumpHeight));
    }
    return {};
}

void LeaderboardRow::SetData(const LeaderboardManager::LeaderboardEntryData& data, int position,
                             LeaderboardController::LeaderboardType type) {
    // Set on every fill because rows are reused: one that was green for the player must turn white
    // when a bot takes its place.
    const Color color = data.IsPlayer ? Color(0, 1, 0, 1) : Color(1, 1, 1, 1);
    Fill(rankText.Get(), text::Integer(position), color);
    // A name is whatever its owner typed: shown as written, never as markup.
    Fill(nameText.Get(), data.Name, color);
    Fill(scoreText.Get(), ScoreOf(data, type), color);
}

}  // namespace sky
