/*
 * Adds the registry and the settings to a world, each only when absent, so repeated calls keep
 * existing state.
 */
#include "platform/render/RenderSystems.h"

#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace sky {

void InstallRenderSystems(World& world) {
    if (!world.GetSystem<RenderRegistry>()) world.AddSystem<RenderRegistry>();
    if (!world.GetSystem<RenderSettings>()) world.AddSystem<RenderSettings>();
}

}  // namespace sky
