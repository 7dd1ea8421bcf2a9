#include "platform/EngineSystems.h"

#include "platform/core/World.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    (void)world;
    (void)options;
}

}  // namespace sky
