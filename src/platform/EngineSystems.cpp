#include "platform/EngineSystems.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

namespace sky {

void InstallEngineSystems(World& world, const EngineOptions& options) {
    Input& input = world.AddSystem<Input>();
    input.SetTouchSupported(options.mobile);
    input.SetMousePresent(!options.mobile);
    world.AddSystem<UISystem>();
}

}  // namespace sky
