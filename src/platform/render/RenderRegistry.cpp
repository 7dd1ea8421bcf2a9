/*
 * Looks up the render registry among the given world's systems.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/core/World.h"

namespace sky {

RenderRegistry* RenderRegistry::Of(const World& world) { return world.GetSystem<RenderRegistry>(); }

}  // namespace sky
