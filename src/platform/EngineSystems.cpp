#include "platform/EngineSystems.h"

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    (void)world;
    (void)options;
    world.AddSystem<TweenSystem>();
}

}  // namespace sky
