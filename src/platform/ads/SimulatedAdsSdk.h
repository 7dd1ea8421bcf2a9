#pragma once
#include <string_view>

#include "platform/ads/ScriptedAdsSdk.h"

namespace sky {

// What the simulated network does with every request, so each ending of an
// advertisement can be played: fill (the normal case), no fill (every load fails)
// and fail (a loaded advertisement fails to display when shown).
enum class SimulatedAdsMode { Fill, NoFill, Fail };
// "fill", "nofill", "fail": the words of the app's --ads switch.
const char* SimulatedAdsModeName(SimulatedAdsMode mode);
bool ParseSimulatedAdsMode(std::string_view word, SimulatedAdsMode& out);

// The simulated network's behaviour, put on any scripted SDK: the app's simulated
// SDK and the city scenarios' scripted one are set up by this one function, so the
// scenarios play what the app's --ads switch plays. Scripts already queued stay.
void ConfigureSimulatedAds(ScriptedAdsSdk& sdk, SimulatedAdsMode mode);

// Stands in for the ad network in the app: every request fills after a short
// latency, and a shown advertisement is a full-screen page with a countdown of
// real time. A rewarded one may be closed after kRewardedCloseAfterSeconds (early:
// no reward) and grants its reward when the countdown ends; an interstitial's close
// button comes when its countdown ends. The ad screen draws displayState() and
// bannerViews(); the player or automation closes it with PressClose(). Still
// scriptable per request, like its base.
class SimulatedAdsSdk : public ScriptedAdsSdk {
public:
    static constexpr double kLoadLatency = 0.5;
    static constexpr double kCountdownSeconds = 5.0;
    static constexpr double kRewardedCloseAfterSeconds = 2.0;
    static constexpr double kInitializeLatency = 0.25;

    explicit SimulatedAdsSdk(SimulatedAdsMode mode = SimulatedAdsMode::Fill);
};

}  // namespace sky
