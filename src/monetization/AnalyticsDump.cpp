/*
 * Takes a read-only snapshot of analytics start-up for the automation dump. The two managers are
 * looked up through their static instances and the AnalyticsSystem through the world, so any of
 * them may be absent and is then reported as false.
 */
#include "monetization/AnalyticsDump.h"

#include "monetization/AnalyticsManager.h"
#include "monetization/PrimaryAnalyticsManager.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/World.h"

namespace sky {

nlohmann::ordered_json AnalyticsDumpSection(World& world) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["analyticsManager"] = AnalyticsManager::Instance() != nullptr;
    PrimaryAnalyticsManager* primary = PrimaryAnalyticsManager::Instance();
    out["primaryAnalyticsManager"] = primary != nullptr;
    out["primaryInitialized"] = primary && primary->isInitialized();
    AnalyticsSystem* system = world.GetSystem<AnalyticsSystem>();
    out["system"] = system != nullptr;
    // Without a system these six keys are left out, not written as zero, so a reader must check
    // "system" first.
    if (system) {
        out["primaryStarted"] = system->primaryStarted();
        out["secondaryActivated"] = system->secondaryActivated();
        out["pendingPrimary"] = system->pendingPrimaryCount();
        out["pendingSecondary"] = system->pendingSecondaryCount();
        out["failedCalls"] = system->failedCalls();
        out["droppedEvents"] = system->droppedEvents();
    }
    return out;
}

}  // namespace sky
