#pragma once
// Placeholder until the ads service lands: the banner calls the HUD makes.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class AdsManager : public Component, public SingleInstance<AdsManager> {
public:
    void Awake() override { RegisterInstance(true); }
    void ShowStickyBanner() { isBannerShown = true; }
    void HideStickyBanner() { isBannerShown = false; }
    bool isBannerShown = false;
};
}  // namespace sky
