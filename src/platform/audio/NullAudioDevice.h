#pragma once
#include "platform/audio/AudioDevice.h"

namespace sky {

// Plays nothing; the default where there is no sound card, and for the headless app.
class NullAudioDevice : public AudioDevice {
public:
    void Play(const PlayRequest&) override {}
    void Stop(VoiceId) override {}
    void SetVoiceVolume(VoiceId, float) override {}
    void SetVoicePaused(VoiceId, bool) override {}
    void SetPaused(bool) override {}
    void SetGroupGain(AudioGroup, float) override {}
};

}  // namespace sky
