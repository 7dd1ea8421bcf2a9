#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sky {

class DumpRegistry;
class ScriptHost;

// One command of a script being run.
struct ScriptCall {
    const std::string& name;
    const nlohmann::ordered_json& value;   // the value of the command's key
    const nlohmann::ordered_json& object;  // the whole line, for commands with options
    ScriptHost& host;
    DumpRegistry& dumps;
    std::ostream& out;
};

enum class ScriptResult {
    Ok,
    Warning,  // the message is printed and the script goes on
    Error,    // the message is printed and the script stops with a failure
};

// Runs an automation script: JSON lines, one object per line whose first key names
// the command ({"step": 10}, {"dump": "after jump"}); one command per line. Frames
// advance only when a command says so. Errors name the file and line. Numbers are
// bounded (AppOptions.h: kMaxFrames, kMaxSeconds, kMaxCoordinate, kMaxTimeScale).
class ScriptRunner {
public:
    using Command = std::function<ScriptResult(const ScriptCall& call, std::string& message)>;

    ScriptRunner(ScriptHost& host, DumpRegistry& dumps, std::ostream& out, std::ostream& err);

    // Every command is registered here; a later module adds its own the same way. A line
    // naming a second command is refused. With `options`, the keys the command reads
    // besides its own ({"mouse": 0, "held": true}), any other key (a misspelt option)
    // is refused too; without, the command takes whatever keys it likes.
    void RegisterCommand(std::string name, Command command);
    void RegisterCommand(std::string name, Command command, std::vector<std::string> options);
    // Names that exist but need a module not built in yet; using one is an error saying so.
    void ReserveCommand(std::string name, std::string needs);
    bool HasCommand(const std::string& name) const { return commands_.count(name) != 0; }

    // 0 when every line ran, 1 otherwise. The whole script is checked (JSON and command
    // names) before the first command runs.
    int RunFile(const std::string& path);
    int Run(std::istream& in, const std::string& sourceName);

private:
    struct Line;
    bool Parse(std::istream& in, const std::string& source, std::vector<Line>& lines);
    bool CheckKeys(const nlohmann::ordered_json& line, const std::string& name, std::string& message) const;

    ScriptHost& host_;
    DumpRegistry& dumps_;
    std::ostream& out_;
    std::ostream& err_;
    std::unordered_map<std::string, Command> commands_;
    std::unordered_map<std::string, std::optional<std::vector<std::string>>> options_;
    std::unordered_map<std::string, std::string> reserved_;
};

// step, seconds, timeScale, screenshot, dump, find, teleport, and the input ones.
void RegisterBuiltinCommands(ScriptRunner& runner);
// key, press, mouse, mouseMove, wheel, touch, click (InputCommands.cpp).
void RegisterInputCommands(ScriptRunner& runner);

}  // namespace sky
