#pragma once
// The locations section of the automation dump. Pulls in nlohmann's json.hpp: include
// it from .cpp files only.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The locations with their unlock flags, the current one, the sun's intensity and
// whether the location screen is shown. Null without a locations manager.
nlohmann::ordered_json LocationsDumpSection(World& world);

}  // namespace sky
