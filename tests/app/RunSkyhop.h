#pragma once
#include <string>

namespace sky::test {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the skyhop executable with arguments (shell-quoted by the caller) in a
// scratch directory; env is prefixed to the command ("SDL_VIDEODRIVER=offscreen").
RunResult RunSkyhop(const std::string& args, const std::string& env = "");
// A fresh scratch directory for one test's files.
std::string ScratchDir();
void WriteFile(const std::string& path, const std::string& text);

// Script lines that answer a first start's screens as a player would: model 1, then
// the first location.
inline constexpr const char* kPassStartScreens =
    "{\"step\": 3}\n{\"click\": \"CharacterSelect/Screen/Panel/ApplyModel1Button\"}\n{\"step\": 2}\n"
    "{\"click\": \"LocationSelect/Screen/Panel/Map1Button\"}\n{\"step\": 2}\n";

}  // namespace sky::test
