#pragma once
// Include from .cpp files only: it brings in the JSON library.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The advertising state for the app's automation dump: what is on screen, the
// requests waiting for their advertisement to close, load retries and banners.
// Carries no SDK key and no ad unit id.
nlohmann::ordered_json AdsDumpSection(World& world);

}  // namespace sky
