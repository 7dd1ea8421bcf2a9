#pragma once
#include <string>

#include "platform/analytics/AnalyticsValue.h"

namespace sky {

struct SecondaryActivationSettings {
    std::string apiKey;  // a deployment secret: never logged
    // Treat the first activation on this device as an app update rather than a new install.
    bool firstActivationAsUpdate = false;
};

// The secondary analytics SDK: events carry a map from key to typed value, are
// buffered, and go out when the buffer is sent. Calls may throw; the AnalyticsSystem
// wraps every one.
class SecondaryAnalyticsBackend {
public:
    virtual ~SecondaryAnalyticsBackend() = default;

    virtual void Activate(const SecondaryActivationSettings& settings) = 0;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    // Sends the buffered events now.
    virtual void SendEventsBuffer() = 0;
    // Going to the background is the last safe moment to send the buffer.
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace sky
