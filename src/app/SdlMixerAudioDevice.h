#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace sky {

// The sound card, through SDL_mixer. Each clip is converted once per pitch into the
// card's format (pitch becomes a resampling, so it also changes the length, as the
// audio system expects); each voice takes one mixer channel until it ends.
// Only one can be open at a time: the mixer is global to the process.
class SdlMixerAudioDevice : public AudioDevice {
public:
    // Null when there is no sound to be had (no audio driver, no card); error says why.
    static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& error);
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    void Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetPaused(bool paused) override;
    void SetGroupGain(AudioGroup group, float gain) override;

    int sampleRate() const { return rate_; }
    int channelCount() const { return static_cast<int>(channelVoice_.size()); }
    // Converted sounds kept, one per clip and pitch.
    size_t cachedSoundCount() const { return sounds_.size(); }
    // Voices still sounding on the card (paused ones included).
    int playingVoiceCount() const;
    // The mixer volume (0..128) of a voice's channel; -1 when it has none.
    int VoiceMixerVolume(VoiceId voice) const;

private:
    struct Sound;
    struct Voice {
        int channel = -1;
        AudioGroup group = AudioGroup::Effects;
        float volume = 1;
        bool paused = false;
    };
    SdlMixerAudioDevice(int rate, int outputChannels);
    const Sound* SoundFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int FreeChannel();
    void ApplyVolume(const Voice& v) const;
    Voice* Find(VoiceId voice);

    int rate_;
    int outputChannels_;
    // Keyed by clip and pitch in hundredths; a sound holds its clip so the key stays unique.
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Sound>> sounds_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelVoice_;  // 0: the channel is nobody's
    std::array<float, kAudioGroupCount> gains_{1, 1, 1};
    bool paused_ = false;
};

}  // namespace sky
