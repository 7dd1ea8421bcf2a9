#pragma once
#include <filesystem>
#include <string>

#include "platform/analytics/SecondaryAnalyticsBackend.h"

namespace sky {

// Stands in for the secondary SDK on desktop builds: events are buffered as JSON
// lines and appended to a file of the data directory when the buffer is sent, when
// the buffer grows large, when the app goes to the background and when it ends.
class LocalSecondaryAnalyticsBackend : public SecondaryAnalyticsBackend {
public:
    static constexpr const char* kFileName = "analytics_secondary.jsonl";
    static constexpr size_t kMaxBuffered = 100;

    explicit LocalSecondaryAnalyticsBackend(std::filesystem::path file) : file_(std::move(file)) {}
    ~LocalSecondaryAnalyticsBackend() override { SendEventsBuffer(); }

    void Activate(const SecondaryActivationSettings& settings) override;
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    void SendEventsBuffer() override;
    void OnApplicationPause(bool paused) override {
        if (paused) SendEventsBuffer();
    }

    const std::filesystem::path& file() const { return file_; }
    size_t bufferedCount() const { return bufferedCount_; }
    bool activated() const { return activated_; }

private:
    std::filesystem::path file_;
    std::string buffer_;
    size_t bufferedCount_ = 0;
    bool activated_ = false;
    bool warned_ = false;
};

}  // namespace sky
