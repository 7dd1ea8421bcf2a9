#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

// The longest player name kept, in characters (code points): it has to fit the HUD's
// nickname label and a leaderboard row.
constexpr size_t kMaxPlayerNameLength = 20;

// A typed name as the game keeps it: control characters and broken UTF-8 bytes
// removed, white space trimmed at both ends, cut to maxLength characters.
std::string CleanPlayerName(std::string_view typed, size_t maxLength = kMaxPlayerNameLength);

}  // namespace sky
