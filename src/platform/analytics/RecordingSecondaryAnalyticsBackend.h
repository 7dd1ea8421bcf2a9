/*
 * A test double that keeps reports and buffer sends in one list, so a test can check which events
 * came before which flush. Each call either throws, when its flag is set, or is recorded; a call
 * that throws leaves no trace.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics/SecondaryAnalyticsBackend.h"

namespace sky {

// Records what the game hands the secondary SDK, for tests: events and buffer
// sends in one ordered list, activations apart.
class RecordingSecondaryAnalyticsBackend : public SecondaryAnalyticsBackend {
public:
    struct Call {
        bool isFlush = false;
        RecordedAnalyticsEvent event;  // empty for a flush
    };

    bool throwOnActivate = false;
    bool throwOnReport = false;
    bool throwOnFlush = false;

    std::vector<SecondaryActivationSettings> activations;
    // A report, a flush and a report give three entries here, while Events returns two and
    // FlushCount 1.
    std::vector<Call> calls;
    std::vector<bool> pauses;

    void Activate(const SecondaryActivationSettings& settings) override {
        if (throwOnActivate) throw std::runtime_error("activation refused");
        activations.push_back(settings);
    }
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override {
        if (throwOnReport) throw std::runtime_error("secondary back end down");
        calls.push_back({false, {name, params}});
    }
    void SendEventsBuffer() override {
        if (throwOnFlush) throw std::runtime_error("secondary buffer stuck");
        calls.push_back({true, {}});
    }
    // Records resumes as well as pauses, and sends nothing itself, so a pause adds no flush to
    // calls.
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

    std::vector<RecordedAnalyticsEvent> Events() const {
        std::vector<RecordedAnalyticsEvent> out;
        for (const auto& c : calls)
            if (!c.isFlush) out.push_back(c.event);
        return out;
    }
    int FlushCount() const {
        int n = 0;
        for (const auto& c : calls) n += c.isFlush;
        return n;
    }
    // Activations, pauses and the throw flags stay as they were.
    void Clear() { calls.clear(); }
};

}  // namespace sky
