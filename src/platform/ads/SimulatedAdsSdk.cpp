/*
 * Turns one of three modes into the default scripts of a scripted ad SDK, so the inherited load
 * and show code plays them and nothing is overridden here. The parser compares against the names
 * the switch returns, so the words are spelled in one place.
 */
#include "platform/ads/SimulatedAdsSdk.h"

namespace sky {

const char* SimulatedAdsModeName(SimulatedAdsMode mode) {
    switch (mode) {
        case SimulatedAdsMode::Fill: return "fill";
        case SimulatedAdsMode::NoFill: return "nofill";
        case SimulatedAdsMode::Fail: return "fail";
    }
    return "fill";
}

// Matching is exact and case-sensitive. An unknown word leaves out untouched.
bool ParseSimulatedAdsMode(std::string_view word, SimulatedAdsMode& out) {
    for (SimulatedAdsMode m : {SimulatedAdsMode::Fill, SimulatedAdsMode::NoFill, SimulatedAdsMode::Fail}) {
        if (word == SimulatedAdsModeName(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

void ConfigureSimulatedAds(ScriptedAdsSdk& sdk, SimulatedAdsMode mode) {
    sdk.initializeLatency = SimulatedAdsSdk::kInitializeLatency;
    sdk.requireWellFormedKey = true;
    struct Defaults {
        AdFormat format;
        double revenue;
    };
    for (Defaults d : {Defaults{AdFormat::Interstitial, 0.012}, Defaults{AdFormat::Rewarded, 0.02},
                       Defaults{AdFormat::Banner, 0.0008}}) {
        AdScript& s = sdk.defaultScript(d.format);
        // Starting from a fresh script drops whatever was set on this default earlier, so a second
        // call with another mode leaves no residue.
        s = AdScript{};
        s.fill = mode != SimulatedAdsMode::NoFill;
        s.loadLatency = SimulatedAdsSdk::kLoadLatency;
        s.outcome = mode == SimulatedAdsMode::Fail ? AdOutcome::DisplayFailure : AdOutcome::Complete;
        s.showSeconds = SimulatedAdsSdk::kCountdownSeconds;
        s.waitForClose = true;
        // -1 holds an interstitial's close back until its countdown ends.
        s.closableAfter = d.format == AdFormat::Rewarded ? SimulatedAdsSdk::kRewardedCloseAfterSeconds : -1;
        s.revenue = d.revenue;
        s.networkName = "SimulatedNetwork";
        s.revenuePrecision = "estimated";
    }
}

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsMode mode) {
    recordCalls = false;  // the app runs for hours; nobody reads the record there
    ConfigureSimulatedAds(*this, mode);
}

}  // namespace sky
