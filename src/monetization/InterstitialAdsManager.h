#pragma once
// Placeholder until interstitial pacing lands: what the ads service calls when it accepts an interstitial.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace sky {
class InterstitialAdsManager : public Component, public SingleInstance<InterstitialAdsManager> {
public:
    float lastInterstitialTime = 0;
    void Awake() override { RegisterInstance(true); }
    void UpdateLastInterstitialTime() { lastInterstitialTime = static_cast<float>(world().time.time); }
};
}  // namespace sky
