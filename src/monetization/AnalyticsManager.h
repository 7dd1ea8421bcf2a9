#pragma once
// Seam for analytics: not built yet, so Instance() stays empty and reports are skipped.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class AnalyticsManager : public Component, public SingleInstance<AnalyticsManager> {
public:
    void Awake() override { RegisterInstance(true); }
    void LogGameReady(float /*secondsSinceStart*/) {}
    void LogAdImpression(const std::string&, const std::string&, const std::string&, const std::string&, double) {}
};
}  // namespace sky
