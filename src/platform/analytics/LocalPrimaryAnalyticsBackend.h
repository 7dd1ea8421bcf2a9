#pragma once
#include <filesystem>

#include "platform/analytics/PrimaryAnalyticsBackend.h"

namespace sky {

// Stands in for the primary SDK on desktop builds: every event and non-fatal
// report becomes one JSON line appended to a file of the data directory at once.
// Its dependency check answers "available" on the first poll after the one that
// finds it running, i.e. one frame later.
class LocalPrimaryAnalyticsBackend : public PrimaryAnalyticsBackend {
public:
    static constexpr const char* kFileName = "analytics_primary.jsonl";

    explicit LocalPrimaryAnalyticsBackend(std::filesystem::path file) : file_(std::move(file)) {}

    void BeginDependencyCheck() override { pollsLeft_ = 1; }
    std::optional<DependencyStatus> PollDependencyCheck() override;
    void InitializeDefaultApp(const std::string&) override { initialized_ = true; }
    void SetCrashCollectionEnabled(bool enabled) override { crashCollection_ = enabled; }
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void RecordNonFatal(const std::string& message) override;

    const std::filesystem::path& file() const { return file_; }
    bool initialized() const { return initialized_; }

private:
    void Append(const std::string& line);

    std::filesystem::path file_;
    int pollsLeft_ = 0;
    bool initialized_ = false;
    bool crashCollection_ = false;
    bool warned_ = false;
};

}  // namespace sky
