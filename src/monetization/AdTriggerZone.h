#pragma once
#include "platform/core/Component.h"

namespace sky {

// A trigger volume where standing still for a moment may bring an interstitial
// (InterstitialAdsManager paces it). Zones do not count overlaps: leaving any clears it.
class AdTriggerZone : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace sky
