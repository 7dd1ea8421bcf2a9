/*
 * Builds the JSON section that reports the state of the locations. It reads GameLevelsManager and
 * its sun through their public members and changes nothing; without a manager the section is JSON
 * null.
 */
#include "core/GameLevelsManagerDump.h"

#include "core/GameLevelsManager.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/text/Format.h"

namespace sky {

nlohmann::ordered_json LocationsDumpSection(World&) {
    GameLevelsManager* levels = GameLevelsManager::Instance();
    if (!levels) return nullptr;
    nlohmann::ordered_json s = nlohmann::ordered_json::object();
    nlohmann::ordered_json names = nlohmann::ordered_json::array(), unlocked = nlohmann::ordered_json::array();
    for (const LevelMapData& map : levels->levelMaps) {
        names.push_back(map.levelName);
        unlocked.push_back(map.isUnlocked);
    }
    s["names"] = std::move(names);
    s["unlocked"] = std::move(unlocked);
    s["current"] = levels->currentActiveMapIndex;
    // The index is checked before it is used, so with an empty list or an index outside it the
    // name comes out as an empty string.
    s["currentName"] = levels->IsValidMapIndex(levels->currentActiveMapIndex)
                           ? levels->levelMaps[static_cast<size_t>(levels->currentActiveMapIndex)].levelName
                           : std::string();
    s["screenShown"] = levels->isStartScreenShown();
    const Light* sun = levels->directionalLight.Get();
    // Widening a float straight to double would expose its rounding: 0.3f prints as
    // 0.30000001192092896. Parsing its text form avoids that, and a missing sun gives null.
    s["lightIntensity"] = sun ? nlohmann::ordered_json(std::stod(text::Shortest(sun->intensity))) : nlohmann::ordered_json(nullptr);
    return s;
}

}  // namespace sky
