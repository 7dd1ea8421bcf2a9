#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// The process-wide log. Lines carry their class prefix in the text itself
// ("GameManager: ..." or "[GameAutoSave] ..."), as the components word them.
class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // The console sink is on by default; tests and the headless app may silence it.
    static void SetConsoleEnabled(bool enabled);
    static void SetConsoleMinLevel(LogLevel level);
};

struct LogEntry {
    LogLevel level;
    std::string line;
};

// Records every line while alive; used by tests and the inspector's log tail.
class CaptureSink : public LogSink {
public:
    CaptureSink() { Log::AddSink(this); }
    ~CaptureSink() override { Log::RemoveSink(this); }
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    void Write(LogLevel level, std::string_view line) override { entries.push_back({level, std::string(line)}); }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

const char* LogLevelName(LogLevel level);

}  // namespace sky
