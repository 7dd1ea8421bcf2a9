#pragma once
#include <exception>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

// Brings the primary analytics back end up: its dependency check runs without
// holding the frame loop, and the rest of the start-up continues on the main
// thread once the answer is in. Events reported meanwhile are handed to the back
// end all the same: nothing waits for this start-up.
class PrimaryAnalyticsManager : public Component, public SingleInstance<PrimaryAnalyticsManager> {
public:
    bool _analyticsEnabled = true;

    void Awake() override;
    void OnDestroy() override;
    // A non-fatal report to the crash reporter.
    void LogError(const std::exception& error);
    void LogError(std::string_view message);

    bool isInitialized() const { return initialized_; }

private:
    Routine InitializeBackend();
    // The start-up is over, whatever its outcome.
    void EndStartup();
    bool initialized_ = false;
    bool startupRunning_ = false;
};

}  // namespace sky
