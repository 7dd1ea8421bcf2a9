#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"

namespace sky {

// Watches the advertisement like a player: some are closed as soon as the close
// button appears (no reward), the rest are watched to "Reward granted" and closed
// then. Interstitials close themselves.
class AdStep : public PolicyStep {
public:
    float closeEarlyChance = 0.3f;

    const char* name() const override { return "advertisement"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

private:
    uint64_t seenSequence_ = 0;
    bool closeEarly_ = false;
    Patience patience_;
};

}  // namespace sky
