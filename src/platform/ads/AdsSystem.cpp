/*
 * Owns the current ads SDK, falling back to the simulated one, and drives it once per frame.
 */
#include "platform/ads/AdsSystem.h"

#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/World.h"

namespace sky {

AdsSystem::AdsSystem(std::unique_ptr<AdsSdk> sdk, AdsConfig config)
    : sdk_(sdk ? std::move(sdk) : std::make_unique<SimulatedAdsSdk>()), config_(std::move(config)) {}

void AdsSystem::SetSdk(std::unique_ptr<AdsSdk> sdk) {
    sdk_ = sdk ? std::move(sdk) : std::make_unique<SimulatedAdsSdk>();
    ++generation_;
}

void AdsSystem::OnFrameStart() {
    // Advancing comes first, so notifications that fall due in this step are delivered in the same
    // frame.
    sdk_->Advance(world ? world->time.unscaledDeltaTime : 0.0);
    sdk_->DeliverPending();
}

}  // namespace sky
