#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"

namespace sky {

using VoiceId = uint64_t;

struct PlayRequest {
    VoiceId voice = 0;
    std::shared_ptr<const AudioClip> clip;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1;  // the voice's own level, before its group's gain
    float pitch = 1;   // playback rate; also shortens or stretches the sound
    bool loop = false;
};

// Where sound comes out. The audio system decides what plays and for how long; a
// device only renders it. A voice that is not looping ends by itself at its end.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const PlayRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    // Everything at once (the listener's pause).
    virtual void SetPaused(bool paused) = 0;
    // Linear gain of a whole group: its mixer levels times the listener's volume.
    virtual void SetGroupGain(AudioGroup group, float gain) = 0;
    // The audio clock moved on by this many seconds (never while the listener is
    // paused). A card keeps its own time; a device that renders offline mixes here.
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace sky
