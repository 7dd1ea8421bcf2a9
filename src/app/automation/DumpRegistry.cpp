/*
 * Keeps an ordered list of named providers and turns a world into one line of JSON by running them
 * in that order. Register and Unregister edit the list, and Dump only reads it, so a provider must
 * not add or remove sections while it is being run.
 */
#include "app/automation/DumpRegistry.h"

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace sky {

// A replaced provider keeps its place in the line; unregistering the name first moves it to the
// end.
void DumpRegistry::Register(std::string name, Provider provider) {
    for (auto& s : sections_) {
        if (s.first == name) {
            s.second = std::move(provider);
            return;
        }
    }
    sections_.emplace_back(std::move(name), std::move(provider));
}

bool DumpRegistry::Unregister(const std::string& name) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->first == name) {
            sections_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> DumpRegistry::sectionNames() const {
    std::vector<std::string> out;
    for (const auto& s : sections_) out.push_back(s.first);
    return out;
}

std::string DumpRegistry::Dump(const std::string& label, World& world) const {
    nlohmann::ordered_json j;
    j["dump"] = label;
    j["frame"] = world.time.frameCount;
    j["time"] = world.time.time;
    j["unscaledTime"] = world.time.unscaledTime;
    j["timeScale"] = world.time.timeScale;
    for (const auto& [name, provider] : sections_) {
        // Starts as null, which is what a provider that writes nothing leaves in the line. Fields
        // written before an exception are dropped with the section.
        nlohmann::ordered_json section;
        try {
            provider(world, section);
        } catch (const std::exception& e) {
            // One broken section must not lose the rest of the line.
            section = nlohmann::ordered_json{{"error", e.what()}};
        }
        j[name] = std::move(section);
    }
    // Indent -1 keeps everything on one line. Invalid UTF-8 is replaced, where the default handler
    // would throw and lose the dump.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sky
