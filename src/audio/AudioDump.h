#pragma once
// Include from .cpp files only: it brings in nlohmann/json.
#include <nlohmann/json.hpp>

namespace sky {

class World;

// The sound for the automation dump: the mixer's three levels in dB, the linear music
// and effects volumes, whether music plays, the audio pause, and the last ten sounds
// started (name, group, audio clock). Null without an audio system.
nlohmann::ordered_json AudioDumpSection(World& world);

}  // namespace sky
