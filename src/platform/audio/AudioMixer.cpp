/*
 * Stores levels in decibels by name and turns each group's chain of names into one linear gain.
 * Chains are resolved when GroupGain runs, so a level may be exposed or changed after the routing
 * is set.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace sky {

float LinearToDecibel(float linear) {
    if (!(linear > 0)) return kDecibelFloor;  // also NaN
    // For example, 0.5 gives about -6 dB, while 0.00001 gives -100 and is raised to -80.
    return std::max(kDecibelFloor, 20.0f * std::log10(linear));
}

float DecibelToLinear(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

AudioMixer AudioMixer::Standard() {
    AudioMixer m;
    m.ExposeParameter(kMasterVolume);
    m.ExposeParameter(kMusicVolume);
    m.ExposeParameter(kSfxVolume);
    m.Route(AudioGroup::Music, {kMusicVolume, kMasterVolume});
    m.Route(AudioGroup::Effects, {kSfxVolume, kMasterVolume});
    m.Route(AudioGroup::Interface, {kSfxVolume, kMasterVolume});
    return m;
}

void AudioMixer::ExposeParameter(std::string name, float decibels) {
    parameters_[std::move(name)] = std::clamp(decibels, kDecibelFloor, kDecibelCeiling);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Log::Warning("AudioMixer: нет параметра \"" + std::string(name) + "\"");
        return false;
    }
    // NaN has to be caught before the clamp, which would let it through into the stored level.
    if (std::isnan(decibels)) {
        Log::Warning("AudioMixer: NaN для параметра \"" + std::string(name) + "\" пропущен");
        return false;
    }
    float value = std::clamp(decibels, kDecibelFloor, kDecibelCeiling);
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

bool AudioMixer::HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

void AudioMixer::Route(AudioGroup group, std::vector<std::string> levels) {
    routes_[static_cast<size_t>(group)] = std::move(levels);
}

float AudioMixer::GroupGain(AudioGroup group) const {
    float gain = 1;
    for (const auto& name : routes_[static_cast<size_t>(group)]) {
        auto it = parameters_.find(name);
        // A routed name with no level counts as 0 dB and leaves the gain as it is.
        if (it == parameters_.end()) continue;
        // Converting the floor would give 0.0001, a faint sound instead of silence.
        if (it->second <= kDecibelFloor) return 0;
        // Adding decibels is multiplying gains: two levels at -20 dB give 0.1 * 0.1 = 0.01.
        gain *= DecibelToLinear(it->second);
    }
    return gain;
}

}  // namespace sky
