/*
 * Records what an ads SDK reports, so that a test can compare a whole run of notifications with
 * one list of strings. The constructor subscribes to initialisation and to the events of the three
 * formats. Texts go to one list and the details of display notifications to another, while the
 * latest error and reward overwrite the one before.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace sky::test {

// Writes every notification of an SDK as "format.kind" ("rewarded.hidden"), in order.
class AdsEventLog {
public:
    // The handlers capture this and are not removed here, so the log must stay alive and at the
    // same address while the SDK can still notify.
    explicit AdsEventLog(AdsSdk& sdk) {
        sdk.OnInitialized.Subscribe([this] { lines.push_back("initialized"); });
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
            std::string p = std::string(AdFormatName(f)) + ".";
            AdFormatEvents& e = sdk.EventsOf(f);
            e.OnLoaded.Subscribe([this, p](const AdInfo&) { lines.push_back(p + "loaded"); });
            e.OnLoadFailed.Subscribe([this, p](const std::string&, const AdError& err) {
                lines.push_back(p + "load_failed");
                lastError = err;
            });
            e.OnDisplayed.Subscribe([this, p](const AdInfo& i) { Add(p + "displayed", i); });
            e.OnDisplayFailed.Subscribe([this, p](const AdInfo& i, const AdError& err) {
                Add(p + "display_failed", i);
                lastError = err;
            });
            e.OnClicked.Subscribe([this, p](const AdInfo& i) { Add(p + "clicked", i); });
            e.OnHidden.Subscribe([this, p](const AdInfo& i) { Add(p + "hidden", i); });
            e.OnRevenuePaid.Subscribe([this, p](const AdInfo& i) { Add(p + "revenue", i); });
            e.OnRewardReceived.Subscribe([this, p](const AdInfo& i, const AdReward& r) {
                Add(p + "reward", i);
                lastReward = r;
            });
        }
    }

    std::vector<std::string> lines;
    // Load results and "initialized" add no entry, so an index into lines does not fit here unless
    // both were cleared first.
    std::vector<AdInfo> infos;  // of the display notifications, in order
    AdError lastError;
    AdReward lastReward;

private:
    void Add(std::string line, const AdInfo& info) {
        lines.push_back(std::move(line));
        infos.push_back(info);
    }
};

}  // namespace sky::test
