#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioGroup.h"

namespace sky {

// The quietest level the mixer knows; a channel at the floor is silent.
inline constexpr float kDecibelFloor = -80.0f;
inline constexpr float kDecibelCeiling = 20.0f;

// 20·log10(v), with v <= 0 (and anything quieter than the floor) at the floor.
float LinearToDecibel(float linear);
// 10^(dB/20): the floor reads back as 1e-4, not 0, so a saved mute stays a mute.
float DecibelToLinear(float decibels);

// Volume levels in decibels under exposed names, and for each output group the
// chain of levels its sound passes through.
class AudioMixer {
public:
    static constexpr const char* kMasterVolume = "MasterVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSfxVolume = "SFXVolume";

    // No levels and no routing.
    AudioMixer() = default;
    // The game's mixer: "MasterVolume" over "MusicVolume" (music) and "SFXVolume"
    // (effects and interface sounds), all at 0 dB.
    static AudioMixer Standard();

    // Adds a level (or resets an existing one) at the given value.
    void ExposeParameter(std::string name, float decibels = 0);
    // Levels are clamped to [-80, +20] dB. An unknown name or NaN is refused with a warning.
    bool SetFloat(std::string_view name, float decibels);
    // False (value untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& decibels) const;
    bool HasParameter(std::string_view name) const;

    void Route(AudioGroup group, std::vector<std::string> levels);
    // Linear gain of a group: the product of its levels, 0 when any is at the floor.
    float GroupGain(AudioGroup group) const;

private:
    std::map<std::string, float, std::less<>> parameters_;
    std::array<std::vector<std::string>, kAudioGroupCount> routes_;
};

}  // namespace sky
