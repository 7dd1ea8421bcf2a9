/*
 * Writes each event or non-fatal report as one JSON line the moment it arrives, and logs only the
 * first failed append.
 */
#include "platform/analytics/LocalPrimaryAnalyticsBackend.h"

#include "platform/analytics/AnalyticsJson.h"
#include "platform/core/Log.h"

namespace sky {

std::optional<DependencyStatus> LocalPrimaryAnalyticsBackend::PollDependencyCheck() {
    // BeginDependencyCheck sets the count to 1, so the next poll is empty and the one after it
    // answers Available. With no check begun the count is 0 and the first poll already answers.
    if (pollsLeft_ > 0) {
        --pollsLeft_;
        return std::nullopt;
    }
    return DependencyStatus::Available;
}

void LocalPrimaryAnalyticsBackend::LogEvent(const std::string& name, const AnalyticsParams& params) {
    Append(DumpCompact(AnalyticsEventJson(name, params)));
}

void LocalPrimaryAnalyticsBackend::RecordNonFatal(const std::string& message) {
    Json line = Json::object();
    line["nonFatal"] = message;
    line["crashCollection"] = crashCollection_;
    Append(DumpCompact(line));
}

void LocalPrimaryAnalyticsBackend::Append(const std::string& line) {
    if (AppendAnalyticsLines(file_, line + "\n") || warned_) return;
    warned_ = true;  // once: a full disk would otherwise log every event
    Log::Warning("LocalPrimaryAnalyticsBackend: не удалось дописать " + file_.filename().string());
}

}  // namespace sky
