#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace sky {

// Remembers every request in order, for tests.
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

    std::vector<Call> Plays() const;
    // Names of the clips played, in order.
    std::vector<std::string> PlayedClips() const;
    // The last gain sent for a group (1 before any).
    float GroupGain(AudioGroup group) const;
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    bool paused = false;
};

}  // namespace sky
