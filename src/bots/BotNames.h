#pragma once
#include <string>
#include <vector>

namespace sky::botnames {

// The default nickname vocabulary of a ground bot.
std::vector<std::string> DefaultFirstNames();
std::vector<std::string> DefaultLastNames();
std::vector<std::string> DefaultNicknameParts();
// Text, so that leading zeros survive ("007").
std::vector<std::string> DefaultCoolNumbers();

}  // namespace sky::botnames
