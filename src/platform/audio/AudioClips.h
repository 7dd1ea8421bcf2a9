#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace sky {

// Clips by name. A name may also stand for a synth recipe: its clip is made the
// first time someone asks for it, so a world that plays three sounds makes three.
class AudioClips {
public:
    using ClipRef = std::shared_ptr<const AudioClip>;

    // Replaces a clip or recipe of the same name.
    ClipRef Register(AudioClip clip);
    void RegisterRecipe(std::string name, std::vector<SynthRecipe> layers);
    // Every recipe of the game's sound book.
    void RegisterGameSounds();

    // Null when the name is unknown.
    ClipRef Find(std::string_view name);
    bool Contains(std::string_view name) const;
    // Clips and recipes, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, ClipRef, std::less<>> clips_;
    struct Recipe {
        std::vector<SynthRecipe> layers;
        // From the game's sound book: its clips come from SoundBookClips.
        bool fromSoundBook = false;
    };
    std::map<std::string, Recipe, std::less<>> recipes_;
};

}  // namespace sky
