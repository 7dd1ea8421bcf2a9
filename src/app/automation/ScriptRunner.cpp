/*
 * Reads a script of JSON lines in two passes: Parse turns the whole stream into numbered lines and
 * reports the bad ones, and commands run only when there were none. Commands must therefore be
 * registered or reserved before a run starts. A command gets a ScriptCall that refers to its
 * parsed line, the host, the dump registry and the output, and the result it returns decides
 * whether the next line runs. Problems go to the error stream with the source and line number, and
 * both ways in return an exit code.
 */
#include "app/automation/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/automation/ScriptHost.h"

namespace sky {

// The number counts from 1 and includes blank lines and comments, so a message points at the line
// an editor shows.
struct ScriptRunner::Line {
    int number;
    nlohmann::ordered_json object;
    std::string command;
};

ScriptRunner::ScriptRunner(ScriptHost& host, DumpRegistry& dumps, std::ostream& out, std::ostream& err)
    : host_(host), dumps_(dumps), out_(out), err_(err) {}

void ScriptRunner::RegisterCommand(std::string name, Command command) {
    reserved_.erase(name);
    // The name is copied here and moved only in the last statement that needs it. commands_ and
    // options_ gain the key together, which CheckKeys relies on when it calls options_.at.
    commands_[name] = std::move(command);
    // nullopt accepts any further key; an empty list would accept none.
    options_[std::move(name)] = std::nullopt;
}

void ScriptRunner::RegisterCommand(std::string name, Command command, std::vector<std::string> options) {
    reserved_.erase(name);
    commands_[name] = std::move(command);
    options_[std::move(name)] = std::move(options);
}

// Every key after the command's own must be one of its options; a second command
// on the line would otherwise be dropped without a word.
bool ScriptRunner::CheckKeys(const nlohmann::ordered_json& line, const std::string& name, std::string& message) const {
    const std::optional<std::vector<std::string>>& options = options_.at(name);
    // The first key is the command itself. Parse has already refused empty objects, so there is an
    // element to step past.
    for (auto it = std::next(line.begin()); it != line.end(); ++it) {
        const std::string& key = it.key();
        if (commands_.count(key) || reserved_.count(key)) {
            message = "one command per line: \"" + key + "\" follows \"" + name + "\" (put it on a line of its own)";
            return false;
        }
        if (!options) continue;  // a command that reads what it likes
        const std::vector<std::string>& allowed = *options;
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        message = "\"" + name + "\" has no option \"" + key + "\"";
        if (allowed.empty()) {
            message += " (it takes none)";
        } else {
            message += " (it takes";
            for (size_t i = 0; i < allowed.size(); ++i) message += (i ? ", \"" : " \"") + allowed[i] + "\"";
            message += ")";
        }
        return false;
    }
    return true;
}

void ScriptRunner::ReserveCommand(std::string name, std::string needs) {
    // A registered command wins over a reservation, and registering erases one, so the two calls
    // may come in either order.
    if (!commands_.count(name)) reserved_[std::move(name)] = std::move(needs);
}

int ScriptRunner::RunFile(const std::string& path) {
    std::error_code ec;
    // On some platforms a directory opens like a file and would then pass as an empty script. A
    // missing path is not a directory, so it falls through to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        err_ << "skyhop: cannot read script " << path << ": it is a directory\n";
        return 1;
    }
    std::ifstream in(path);
    if (!in) {
        err_ << "skyhop: cannot read script " << path << "\n";
        return 1;
    }
    return Run(in, path);
}

bool ScriptRunner::Parse(std::istream& in, const std::string& source, std::vector<Line>& lines) {
    std::string text;
    int number = 0;
    bool ok = true;
    while (std::getline(in, text)) {
        ++number;
        size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;  // blank lines and comments
        auto where = [&] { return source + ":" + std::to_string(number) + ": "; };
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            err_ << where() << "not valid JSON: " << text << "\n";
            ok = false;
            continue;
        }
        if (!j.is_object() || j.empty()) {
            err_ << where() << "expected an object like {\"step\": 1}\n";
            ok = false;
            continue;
        }
        // ordered_json keeps keys in the order written. A sorting object would put "held" first in
        // {"mouse": 0, "held": true} and take that for the command.
        std::string name = j.begin().key();
        if (auto r = reserved_.find(name); r != reserved_.end()) {
            err_ << where() << "command \"" << name << "\" is not available in this build (needs " << r->second
                 << ")\n";
            ok = false;
            continue;
        }
        if (!commands_.count(name)) {
            err_ << where() << "unknown command \"" << name << "\"\n";
            ok = false;
            continue;
        }
        std::string message;
        if (!CheckKeys(j, name, message)) {
            err_ << where() << message << "\n";
            ok = false;
            continue;
        }
        lines.push_back({number, std::move(j), std::move(name)});
    }
    return ok;
}

int ScriptRunner::Run(std::istream& in, const std::string& source) {
    std::vector<Line> lines;
    if (!Parse(in, source, lines)) return 1;
    for (const Line& line : lines) {
        if (host_.quitRequested()) return 0;
        const Command& cmd = commands_.at(line.command);
        ScriptCall call{line.command, line.object.begin().value(), line.object, host_, dumps_, out_};
        std::string message;
        ScriptResult r;
        try {
            r = cmd(call, message);
        } catch (const std::exception& e) {
            // A command may throw, for instance when it reads a JSON value as the wrong type. That
            // stops the script just as a returned Error does.
            r = ScriptResult::Error;
            message = e.what();
        }
        if (r == ScriptResult::Ok) continue;
        err_ << source << ":" << line.number << ": " << message << "\n";
        if (r == ScriptResult::Error) return 1;
    }
    out_.flush();
    return 0;
}

}  // namespace sky
