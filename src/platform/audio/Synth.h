#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sky {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One voice of a synthesised sound. Times in seconds, pitches in Hz, levels 0..1.
struct SynthRecipe {
    Waveform waveform = Waveform::Square;
    // The pitch glides exponentially from start to end over the whole sound.
    float startHz = 440;
    float endHz = 440;
    // Envelope: rise to the peak, fall to the sustain level, hold, fade out at the end.
    // When the stages do not fit the duration they shrink in proportion.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f;
    float release = 0.08f;
    float duration = 0.25f;  // release included
    float volume = 0.5f;     // peak level
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    float noiseMix = 0;     // white noise blended into the tone
    float dutyCycle = 0.5f;  // share of a square wave's period spent high
    // Semitone offsets played in turn, each for noteSeconds (0: the notes share the
    // duration evenly). With retrigger every note gets the envelope of its own, which
    // also makes a loop seamless: each note ends at silence. kSynthRest is a silent step.
    std::vector<int> arpeggio{};
    float noteSeconds = 0;
    bool retrigger = false;
    uint32_t seed = 1;  // noise; the same recipe always makes the same samples
};

inline constexpr int kSynthSampleRate = 22050;
// An arpeggio step that stays silent for its note (a rest in a melody).
inline constexpr int kSynthRest = 1000;

// The layers are mixed (and clipped to [-1, 1]); the clip lasts as long as the longest.
AudioClip Synthesize(std::string name, std::span<const SynthRecipe> layers, int sampleRate = kSynthSampleRate);
AudioClip Synthesize(std::string name, const SynthRecipe& recipe, int sampleRate = kSynthSampleRate);

}  // namespace sky
