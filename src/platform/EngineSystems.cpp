#include "platform/EngineSystems.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    (void)options;
    world.AddSystem<NavigationSystem>();
}

}  // namespace sky
