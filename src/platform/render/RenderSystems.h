#pragma once

namespace sky {

class World;

// Installs the render registry and the render settings into a world (idempotent).
void InstallRenderSystems(World& world);

}  // namespace sky
