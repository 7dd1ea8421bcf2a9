#include "app/CityWorld.h"

#include "content/DefaultCity.h"
#include "monetization/SecondaryAnalyticsActivator.h"
#include "platform/EngineSystems.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"

namespace sky {

std::unique_ptr<World> CreateCityWorld(const AppOptions& options, bool headless) {
    auto world = std::make_unique<World>(options.seed);
    world->hookWatchdogSeconds = options.hookWatchdogMs / 1000;
    EngineOptions eo;
    eo.dataDir = options.dataDir.value_or("");
    eo.headless = headless;
    eo.mobile = options.mobile;
    InstallEngineSystems(*world, eo);
    // The --ads mode's simulated network in place of the default one, before the city exists.
    SimulatedAdsMode mode = SimulatedAdsMode::Fill;
    ParseSimulatedAdsMode(options.ads, mode);  // Validate has refused every other word
    if (auto* ads = world->GetSystem<AdsSystem>()) ads->InstallSdk<SimulatedAdsSdk>(mode);
    return world;
}

void LoadCity(World& world) {
    // The secondary analytics back end starts before the first scene exists.
    SecondaryAnalyticsActivator::ActivateBeforeSceneLoad(world);
    world.LoadScene(content::BuildDefaultCity, "City");
}

void SetCityScreenSize(World& world, int width, int height) {
    Camera::SetScreenSize(width, height);
    if (auto* ui = world.GetSystem<UISystem>())
        ui->SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

}  // namespace sky
