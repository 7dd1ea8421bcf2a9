#pragma once
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace sky {

struct SoundDefinition {
    std::string name;
    std::vector<SynthRecipe> layers;
};

// A short synthesised sound for every named sound of the game: the interface and
// common sounds, the player's jump, landing and footsteps, the bots' voice and the
// music loops ("MusicMain", "MusicFinale", each loops seamlessly).
const std::vector<SoundDefinition>& GameSounds();

}  // namespace sky
