/*
 * A sound is made by rendering its layers one after another into the same sample buffer and
 * clipping the sum at the end. For each sample the renderer finds the current arpeggio step, works
 * out the pitch from glide, step and vibrato, advances the waveform's phase and scales the tone by
 * the envelope. All state is local to a render and the noise is seeded by the recipe, so layers do
 * not influence each other.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: tiny, seedable and the same on every platform.
class Noise {
public:
    // Xorshift cannot leave a state of zero, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly, which gives values from -1 up to just below 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

struct Stages {
    double attack, decay, sustain, release;
};

// Stages of 0.1, 0.1 and 0.2 s in a length of 0.2 s are halved to 0.05, 0.05 and 0.1. Negative
// times count as zero.
Stages FitStages(const SynthRecipe& r, double length) {
    double a = std::max(0.0f, r.attack), d = std::max(0.0f, r.decay), rel = std::max(0.0f, r.release);
    double total = a + d + rel;
    if (total > length && total > 0) {
        double k = length / total;
        a *= k;
        d *= k;
        rel *= k;
    }
    return {a, d, std::clamp(static_cast<double>(r.sustain), 0.0, 1.0), rel};
}

// Level at time t of a span of the given length.
double Envelope(const Stages& s, double t, double length) {
    if (t < 0 || t >= length) return 0;
    double level;
    // A stage of zero length fails its comparison, so the division by it is not reached.
    if (t < s.attack) level = t / s.attack;
    else if (t < s.attack + s.decay) level = 1.0 - (1.0 - s.sustain) * (t - s.attack) / s.decay;
    else level = s.sustain;
    double untilEnd = length - t;
    if (untilEnd < s.release) {
        // Fade from wherever the level is, so a short note still ends at zero.
        level *= untilEnd / s.release;
    }
    return level;
}

void Render(const SynthRecipe& r, int sampleRate, std::vector<float>& out) {
    const double duration = std::max(0.0f, r.duration);
    const size_t count = static_cast<size_t>(std::llround(duration * sampleRate));
    // The buffer only grows, so a shorter layer adds to its beginning and leaves the rest alone.
    if (out.size() < count) out.resize(count, 0.0f);
    const size_t notes = r.arpeggio.empty() ? 1 : r.arpeggio.size();
    // This is zero only when the duration is, and then there are no samples to divide for.
    const double noteLength = r.noteSeconds > 0 ? r.noteSeconds : duration / static_cast<double>(notes);
    const Stages whole = FitStages(r, duration);
    const Stages perNote = FitStages(r, noteLength);
    const double startHz = std::max(1.0f, r.startHz), endHz = std::max(1.0f, r.endHz);
    // pow(1, x) is exactly 1, and exp2 of a whole step is the same every sample: skipping
    // them when they cannot change keeps every sample bit for bit and the synthesis quick.
    const bool glides = startHz != endHz;
    const bool wobbles = r.vibratoSemitones != 0 && r.vibratoHz > 0;
    int cachedStep = 0;
    double cachedShift = 1.0;
    Noise noise(r.seed);
    double phase = 0;
    double holdPhase = 0;
    float held = noise.Next();
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        size_t note = static_cast<size_t>(t / noteLength);
        const int step = r.arpeggio.empty() ? 0 : r.arpeggio[note % r.arpeggio.size()];
        // A rest writes nothing, so what earlier layers put here stays.
        if (step == kSynthRest) {
            phase = 0;  // the next note starts clean
            continue;
        }
        double shift;
        if (wobbles) {
            const double semis = step + r.vibratoSemitones * std::sin(kTwoPi * r.vibratoHz * t);
            shift = std::exp2(semis / 12.0);
        } else {
            if (step != cachedStep) {
                cachedStep = step;
                cachedShift = std::exp2(static_cast<double>(step) / 12.0);
            }
            shift = cachedShift;
        }
        const double glide = glides ? std::pow(endHz / startHz, duration > 0 ? t / duration : 0.0) : 1.0;
        double hz = startHz * glide * shift;
        // Phase is summed from sample to sample rather than computed from t, so a change of pitch
        // bends the wave without a jump.
        phase += hz / sampleRate;
        phase -= std::floor(phase);

        double tone;
        switch (r.waveform) {
            case Waveform::Sine: tone = std::sin(kTwoPi * phase); break;
            case Waveform::Square: tone = phase < r.dutyCycle ? 1.0 : -1.0; break;
            case Waveform::Saw: tone = 2.0 * phase - 1.0; break;
            case Waveform::Triangle: tone = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
            case Waveform::Noise: {
                // Sample and hold, twice a period: the pitch sets how rough the noise sounds.
                holdPhase += 2.0 * hz / sampleRate;
                if (holdPhase >= 1.0) {
                    holdPhase -= std::floor(holdPhase);
                    held = noise.Next();
                }
                tone = held;
                break;
            }
            default: tone = 0;
        }
        if (r.noiseMix > 0) tone = (1.0 - r.noiseMix) * tone + r.noiseMix * noise.Next();

        // A retriggered note follows its own envelope, and the second factor adds only the closing
        // fade of the whole sound, with no attack or decay. Otherwise one envelope covers all the
        // steps.
        double level = r.retrigger ? Envelope(perNote, t - static_cast<double>(note) * noteLength, noteLength) *
                                         Envelope({0, 0, 1, whole.release}, t, duration)
                                   : Envelope(whole, t, duration);
        out[i] += static_cast<float>(tone * level * r.volume);
    }
}

}  // namespace

AudioClip Synthesize(std::string name, std::span<const SynthRecipe> layers, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate > 0 ? sampleRate : kSynthSampleRate;
    for (const auto& layer : layers) Render(layer, clip.sampleRate, clip.samples);
    // Clamping comes after the last layer, so loud layers can still cancel each other.
    for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

AudioClip Synthesize(std::string name, const SynthRecipe& recipe, int sampleRate) {
    return Synthesize(std::move(name), std::span<const SynthRecipe>(&recipe, 1), sampleRate);
}

}  // namespace sky
