#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// Interstitial pacing for the automation dump: the countdown (on or not, seconds left,
// its text), the cooldown (seconds left, last start), the ad zone and the request in
// progress. Null without the pacing service.
nlohmann::ordered_json InterstitialDumpSection(World& world);

}  // namespace sky
