/*
 * A test double that stores its calls in public fields and throws on demand. A test sets the
 * script fields first, lets the game run its start-up and events, then reads the record.
 * BeginDependencyCheck loads the poll countdown from the script, and PollDependencyCheck uses it
 * up before giving the scripted status.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics/PrimaryAnalyticsBackend.h"

namespace sky {

// Records what the game hands the primary SDK, for tests; scriptable start-up and failures.
class RecordingPrimaryAnalyticsBackend : public PrimaryAnalyticsBackend {
public:
    // ---- script
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    int pollsUntilReady = 0;  // polls answering "still running" after each BeginDependencyCheck
    bool throwOnBegin = false;
    bool throwOnInitialize = false;
    bool throwOnLogEvent = false;

    // ---- record, in call order
    std::vector<RecordedAnalyticsEvent> events;
    std::vector<std::string> nonFatals;
    int dependencyChecksBegun = 0;
    int polls = 0;
    bool initialized = false;
    bool crashCollectionEnabled = false;
    std::string configFile;

    void BeginDependencyCheck() override {
        // Counted before the throw, so a refused check still shows as an attempt; the countdown
        // then keeps its former value.
        ++dependencyChecksBegun;
        if (throwOnBegin) throw std::runtime_error("dependency check refused");
        pollsLeft_ = pollsUntilReady;
    }
    std::optional<DependencyStatus> PollDependencyCheck() override {
        ++polls;
        // With pollsUntilReady at 2, two polls answer empty and the third gives the status.
        if (pollsLeft_ > 0) {
            --pollsLeft_;
            return std::nullopt;
        }
        return dependencyStatus;
    }
    void InitializeDefaultApp(const std::string& file) override {
        if (throwOnInitialize) throw std::runtime_error("default app unavailable");
        configFile = file;
        initialized = true;
    }
    void SetCrashCollectionEnabled(bool enabled) override { crashCollectionEnabled = enabled; }
    void LogEvent(const std::string& name, const AnalyticsParams& params) override {
        // Throws before recording, so events holds only those accepted.
        if (throwOnLogEvent) throw std::runtime_error("primary back end down");
        events.push_back({name, params});
    }
    void RecordNonFatal(const std::string& message) override { nonFatals.push_back(message); }

    // Points into events: the next LogEvent or Clear can invalidate it.
    const RecordedAnalyticsEvent* Last() const { return events.empty() ? nullptr : &events.back(); }
    // Counters, flags and the config file survive.
    void Clear() { events.clear(); nonFatals.clear(); }

private:
    int pollsLeft_ = 0;
};

}  // namespace sky
