#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/ads/AdsConfig.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/WorldSystem.h"

namespace sky {

// The world's ads mediation SDK and the deployment's ads account. At the start of
// every frame it advances the SDK's clock by the frame's real time and delivers the
// queued notifications, so game code always hears from the SDK between frames.
class AdsSystem : public WorldSystem {
public:
    // Null: a SimulatedAdsSdk.
    explicit AdsSystem(std::unique_ptr<AdsSdk> sdk = nullptr, AdsConfig config = {});

    AdsSdk& sdk() { return *sdk_; }
    const AdsSdk& sdk() const { return *sdk_; }
    // Subscribers of the old SDK are not carried over; sdkGeneration() tells them it changed.
    void SetSdk(std::unique_ptr<AdsSdk> sdk);
    template <class S, class... Args>
    S& InstallSdk(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        SetSdk(std::move(s));
        return ref;
    }
    uint64_t sdkGeneration() const { return generation_; }

    const AdsConfig& config() const { return config_; }
    void SetConfig(AdsConfig config) { config_ = std::move(config); }

    void OnFrameStart() override;

private:
    std::unique_ptr<AdsSdk> sdk_;
    AdsConfig config_;
    uint64_t generation_ = 1;
};

}  // namespace sky
