/*
 * Holds sounds by name as finished clips or as recipes, and turns a recipe into a clip when it is
 * first looked up. The result is cached beside its recipe, so later lookups return the same shared
 * clip.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>

#include "platform/audio/SoundBook.h"
#include "platform/audio/SoundBookClips.h"

namespace sky {

AudioClips::ClipRef AudioClips::Register(AudioClip clip) {
    auto ref = std::make_shared<const AudioClip>(std::move(clip));
    recipes_.erase(ref->name);
    clips_[ref->name] = ref;
    return ref;
}

void AudioClips::RegisterRecipe(std::string name, std::vector<SynthRecipe> layers) {
    // Find looks at clips first, so a clip left here would hide the new recipe. The erase has to
    // come before the name is moved from.
    clips_.erase(name);
    recipes_[std::move(name)] = Recipe{std::move(layers), false};
}

void AudioClips::RegisterGameSounds() {
    for (const auto& sound : GameSounds()) {
        clips_.erase(sound.name);
        recipes_[sound.name] = Recipe{sound.layers, true};
    }
}

AudioClips::ClipRef AudioClips::Find(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto recipe = recipes_.find(name);
    if (recipe == recipes_.end()) return nullptr;
    ClipRef ref = recipe->second.fromSoundBook
                      ? SoundBookClips::Instance().Get(std::string(name), recipe->second.layers)
                      : std::make_shared<const AudioClip>(Synthesize(std::string(name), recipe->second.layers));
    clips_[std::string(name)] = ref;
    return ref;
}

bool AudioClips::Contains(std::string_view name) const {
    return clips_.find(name) != clips_.end() || recipes_.find(name) != recipes_.end();
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    // A recipe that has been looked up sits in both maps; the check lists its name once.
    for (const auto& [name, recipe] : recipes_)
        if (!clips_.count(name)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace sky
