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
    world.AddSystem<DeploymentSettings>().LoadFromDataDir(storage);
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
    // The navigation mesh is baked at every scene load from the static colliders.
    world.AddSystem<NavigationSystem>().geometrySource = CollectStaticTriangles;
    // The simulated network until a device build plugs a real one in.
    world.AddSystem<AdsSystem>();
    InstallRenderSystems(world);
}

}  // namespace sky
