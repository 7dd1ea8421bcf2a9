#include "platform/EngineSystems.h"

#include "platform/ads/AdsSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/device/DeploymentSettings.h"
#include "platform/device/Device.h"
#include "platform/storage/Storage.h"
#include "platform/tween/TweenSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/StaticGeometry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystems.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    auto& storage = world.AddSystem<Storage>(options.dataDir);
    auto& deployment = world.AddSystem<DeploymentSettings>();
    deployment.LoadFromDataDir(storage);
    world.AddSystem<Device>(options.mobile);
    world.AddSystem<AnalyticsSystem>(storage.dataDir());
    // Silent until the app plugs its sound device in.
    world.AddSystem<AudioSystem>();
    world.AddSystem<TweenSystem>();
    Input& input = world.AddSystem<Input>();
    input.SetTouchSupported(options.mobile);
    input.SetMousePresent(!options.mobile);
    world.AddSystem<UISystem>();
    world.AddSystem<PhysicsSystem>();
    // The navigation mesh is baked at every scene load from the static colliders. Its disk
    // cache lives with the game's data: one place on every platform (the web page's stored
    // folder included), and a fresh data directory never meets a stale mesh.
    auto& navigation = world.AddSystem<NavigationSystem>();
    navigation.geometrySource = CollectStaticTriangles;
    navigation.cacheFolder = storage.dataDir() / "cache";
    // The simulated network until a device build plugs a real one in.
    // Key and unit ids come from the deployment settings, never from code or logs.
    world.AddSystem<AdsSystem>().SetConfig({deployment.adsSdkKey(), deployment.interstitialAdUnitId(),
                                            deployment.rewardedAdUnitId(), deployment.bannerAdUnitId()});
    InstallRenderSystems(world);
}

}  // namespace sky
