#pragma once
#include "platform/ads/ScriptedAdsSdk.h"

namespace sky {

// Stands in for the ad network in the app: every request fills after a short
// latency, and a shown advertisement is a full-screen page with a countdown of
// real time whose close button is enabled when the countdown ends (a rewarded one
// grants its reward at that moment). The app draws displayState() and
// bannerViews(); the player or automation closes it with PressClose(). Still
// scriptable per request, like its base.
class SimulatedAdsSdk : public ScriptedAdsSdk {
public:
    static constexpr double kLoadLatency = 0.5;
    static constexpr double kCountdownSeconds = 5.0;
    static constexpr double kInitializeLatency = 0.25;

    SimulatedAdsSdk();
};

}  // namespace sky
