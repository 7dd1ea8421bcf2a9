#pragma once
// Placeholder until interstitial pacing lands: what the ads service calls when it accepts an interstitial,
// and the request the death flow makes.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace sky {
class InterstitialAdsManager : public Component, public SingleInstance<InterstitialAdsManager> {
public:
    float lastInterstitialTime = 0;
    void Awake() override { RegisterInstance(true); }
    // No pacing yet: nothing is shown and the caller's flow goes on at once.
    void TryShowInterstitial(std::function<void()> onComplete = {}) {
        if (onComplete) onComplete();
    }
    void UpdateLastInterstitialTime() { lastInterstitialTime = static_cast<float>(world().time.time); }
};
}  // namespace sky
