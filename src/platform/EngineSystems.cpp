#include "platform/EngineSystems.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    (void)options;
    world.AddSystem<PhysicsSystem>();
}

}  // namespace sky
