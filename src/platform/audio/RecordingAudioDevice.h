#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace sky {

// Remembers every request in order, for tests. Once StartMixing runs it also renders
// what a card would play, so a test can listen to the result.
class RecordingAudioDevice : public AudioDevice {
public:
    enum class Kind { Play, Stop, SetVoiceVolume, SetVoicePaused, SetPaused, SetGroupGain };
    struct Call {
        Kind kind;
        VoiceId voice = 0;
        std::string clip{};  // Play: the clip's name
        AudioGroup group = AudioGroup::Effects;
        float volume = 0;  // Play, SetVoiceVolume; SetGroupGain: the gain
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };

    void Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetPaused(bool paused) override;
    void SetGroupGain(AudioGroup group, float gain) override;
    void Advance(double seconds) override;

    // From now on every voice is mixed into mix(), mono at sampleRate: each voice at
    // its volume times its group's gain, nothing while paused, clipped to [-1, 1].
    void StartMixing(int sampleRate = 22050);
    bool mixing() const { return mixRate_ > 0; }
    int mixRate() const { return mixRate_; }
    const std::vector<float>& mix() const { return mix_; }
    // Seconds of mix rendered so far.
    double mixSeconds() const { return mixRate_ > 0 ? static_cast<double>(mix_.size()) / mixRate_ : 0.0; }
    // Level of the mix between two times (seconds since StartMixing): 0 when nothing sounded.
    float MixRms(double from, double to) const;
    float MixPeak(double from, double to) const;

    std::vector<Call> Plays() const;
    // Names of the clips played, in order.
    std::vector<std::string> PlayedClips() const;
    // The last gain sent for a group (1 before any).
    float GroupGain(AudioGroup group) const;
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    bool paused = false;

private:
    struct MixVoice {
        std::shared_ptr<const AudioClip> clip;
        AudioGroup group = AudioGroup::Effects;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;  // in clip samples
    };
    void Span(double from, double to, size_t& begin, size_t& end) const;

    int mixRate_ = 0;
    std::vector<float> mix_;
    double mixClock_ = 0;
    std::map<VoiceId, MixVoice> mixVoices_;
    std::array<float, kAudioGroupCount> gains_{1, 1, 1};
};

}  // namespace sky
