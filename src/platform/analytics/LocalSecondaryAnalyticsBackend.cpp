#include "platform/analytics/LocalSecondaryAnalyticsBackend.h"

#include "platform/analytics/AnalyticsJson.h"
#include "platform/core/Log.h"

namespace sky {

void LocalSecondaryAnalyticsBackend::Activate(const SecondaryActivationSettings& settings) {
    activated_ = true;
    // The API key stays out of the file: it is a deployment secret.
    Json line = Json::object();
    line["activated"] = true;
    line["firstActivationAsUpdate"] = settings.firstActivationAsUpdate;
    buffer_ += DumpCompact(line) + "\n";
    ++bufferedCount_;
}

void LocalSecondaryAnalyticsBackend::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    buffer_ += DumpCompact(AnalyticsEventJson(name, params)) + "\n";
    if (++bufferedCount_ >= kMaxBuffered) SendEventsBuffer();
}

void LocalSecondaryAnalyticsBackend::SendEventsBuffer() {
    if (buffer_.empty()) return;
    if (!AppendAnalyticsLines(file_, buffer_)) {
        // Kept for the next attempt; said once, as a full disk would say it every time.
        if (!warned_) Log::Warning("LocalSecondaryAnalyticsBackend: не удалось дописать " + file_.filename().string());
        warned_ = true;
        if (bufferedCount_ > 10 * kMaxBuffered) {
            Log::Warning("LocalSecondaryAnalyticsBackend: буфер событий сброшен, запись невозможна");
            buffer_.clear();
            bufferedCount_ = 0;
        }
        return;
    }
    buffer_.clear();
    bufferedCount_ = 0;
}

}  // namespace sky
