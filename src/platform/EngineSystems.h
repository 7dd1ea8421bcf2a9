#pragma once
#include <string>

namespace sky {

class World;

struct EngineOptions {
    std::string dataDir;   // empty: the default persistent data directory
    bool headless = true;  // no audio device, no window
    bool mobile = false;
};

// Installs every engine system a game world needs, in the app and in tests alike.
void InstallEngineSystems(World& world, const EngineOptions& options);

}  // namespace sky
