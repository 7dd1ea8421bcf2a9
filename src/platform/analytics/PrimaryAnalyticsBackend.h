#pragma once
#include <optional>
#include <string>

#include "platform/analytics/AnalyticsValue.h"

namespace sky {

// What the primary SDK's check of its platform dependencies answers.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The primary analytics SDK with its crash reporter: events carry a list of typed
// parameters (strings, 64-bit integers and doubles). Calls may throw; the
// AnalyticsSystem wraps every event call, start-up callers wrap their own.
class PrimaryAnalyticsBackend {
public:
    virtual ~PrimaryAnalyticsBackend() = default;

    // Starts checking (and where possible fixing) the platform dependencies. Never
    // blocks: the answer is collected later through PollDependencyCheck.
    virtual void BeginDependencyCheck() = 0;
    // Empty while the check is still running.
    virtual std::optional<DependencyStatus> PollDependencyCheck() = 0;
    // Obtains the default app instance, which initialises the SDK from its
    // configuration file (a deployment secret: implementations never log it).
    virtual void InitializeDefaultApp(const std::string& configFile) = 0;
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;

    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
    // A non-fatal report to the crash reporter.
    virtual void RecordNonFatal(const std::string& message) = 0;
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace sky
