#include "platform/ads/SimulatedAdsSdk.h"

namespace sky {

SimulatedAdsSdk::SimulatedAdsSdk() {
    initializeLatency = kInitializeLatency;
    requireWellFormedKey = true;
    recordCalls = false;  // the app runs for hours; nobody reads the record there
    struct Defaults {
        AdFormat format;
        double revenue;
    };
    for (Defaults d : {Defaults{AdFormat::Interstitial, 0.012}, Defaults{AdFormat::Rewarded, 0.02},
                       Defaults{AdFormat::Banner, 0.0008}}) {
        AdScript& s = defaultScript(d.format);
        s.fill = true;
        s.loadLatency = kLoadLatency;
        s.outcome = AdOutcome::Complete;
        s.showSeconds = kCountdownSeconds;
        s.waitForClose = true;
        s.revenue = d.revenue;
        s.networkName = "SimulatedNetwork";
        s.revenuePrecision = "estimated";
    }
}

}  // namespace sky
