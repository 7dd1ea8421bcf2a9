#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sky {

class World;

// Named sections of the automation "dump" line. Each subsystem registers a provider
// that fills its own section, so new features extend the dump without touching the
// script runner.
class DumpRegistry {
public:
    using Provider = std::function<void(World& world, nlohmann::ordered_json& section)>;

    // Sections appear in registration order; registering a name again replaces its provider.
    void Register(std::string name, Provider provider);
    bool Unregister(const std::string& name);
    std::vector<std::string> sectionNames() const;

    // {"dump":label,"frame":…,"time":…,"unscaledTime":…,"timeScale":…,<sections>} on one line.
    std::string Dump(const std::string& label, World& world) const;

private:
    std::vector<std::pair<std::string, Provider>> sections_;
};

// The sections every build has: player, game, camera, hud, save, analytics, ads,
// portals, rebirth, death, ui (labels on screen) and buttons (buttons that take a click).
void RegisterDefaultDumpSections(DumpRegistry& registry);

}  // namespace sky
