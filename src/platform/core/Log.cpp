/*
 * Sends each line to stderr if the console settings allow it, then to the registered sinks. The
 * settings and the sink list live in one shared LogState. The CaptureSink searches scan its stored
 * entries for a case-sensitive fragment.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace sky {
namespace {
struct LogState {
    // Not owned, so a sink must be removed before it dies.
    std::vector<LogSink*> sinks;
    bool console = true;
    LogLevel consoleMin = LogLevel::Info;
};
LogState& State() {
    // Built on first use, so static objects may log during startup.
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    // Relies on LogLevel being declared in rising severity. The minimum applies to stderr alone;
    // sinks get lines of any level.
    if (s.console && level >= s.consoleMin) {
        // The length is passed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    }
    // Snapshot: a sink may remove itself while writing.
    auto sinks = s.sinks;
    for (auto* sink : sinks) sink->Write(level, line);
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }
void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    // Erases every copy of the pointer, so one call undoes repeated adds.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
void Log::SetConsoleMinLevel(LogLevel level) { State().consoleMin = level; }

bool CaptureSink::Contains(std::string_view fragment) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.line.find(fragment) != std::string::npos; });
}
bool CaptureSink::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.line.find(fragment) != std::string::npos;
    });
}
int CaptureSink::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.line.find(fragment) != std::string::npos;
    }));
}

}  // namespace sky
