#include "platform/EngineSystems.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystems.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    (void)options;
    InstallRenderSystems(world);
}

}  // namespace sky
