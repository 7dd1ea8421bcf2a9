#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"

namespace sky {

class AudioSource;

// The sound of one world: the clips, the mixer, the listener and every voice that
// plays. Voices keep time here, in unscaled seconds (the time scale does not slow
// sound), so whether something plays is known without asking the device.
class AudioSystem : public WorldSystem {
public:
    // Null: a NullAudioDevice. The game's sound book is registered either way.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;

    AudioClips& clips() { return clips_; }
    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    // Voices already playing stay on the old device and are forgotten; the new one
    // gets the current gains and pause at once.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // A device that became ready after sounds began (a sound card opened off the start-up
    // path): looping voices (music, ambience) start over on it, short sounds already under
    // way are let go, and the voices keep their state here.
    void AdoptDevice(std::unique_ptr<AudioDevice> device);
    template <class D, class... Args>
    D& InstallDevice(Args&&... args) {
        auto d = std::make_unique<D>(std::forward<Args>(args)...);
        D& ref = *d;
        SetDevice(std::move(d));
        return ref;
    }

    // The listener: a global pause (voices keep their place) and a global volume (0..1).
    void SetListenerPaused(bool paused);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // Voices; AudioSource is the usual caller. Clip, group, pitch and loop are fixed
    // when a voice starts; its volume follows the source's volume and mute.
    VoiceId StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot);
    void StopVoice(VoiceId voice);
    void StopVoicesOf(const AudioSource& source);
    void SetVoicePaused(VoiceId voice, bool paused);
    void SetSourcePaused(const AudioSource& source, bool paused);
    bool IsVoiceActive(VoiceId voice) const;   // started and not ended, paused or not
    bool IsVoicePlaying(VoiceId voice) const;  // active and not paused
    bool IsSourcePlaying(const AudioSource& source) const;
    double VoicePosition(VoiceId voice) const;  // seconds into the clip
    size_t voiceCount() const { return voices_.size(); }

    // The last sounds started, for the automation and the inspector: oldest first.
    struct StartedSound {
        std::shared_ptr<const AudioClip> clip;
        AudioGroup group = AudioGroup::Effects;
        double clock = 0;  // the audio clock when it started
    };
    static constexpr size_t kRecentStarts = 10;
    // Fills out with up to ten and returns how many.
    size_t RecentStarts(std::array<StartedSound, kRecentStarts>& out) const;
    uint64_t startCount() const { return startCount_; }
    double clock() const { return clock_; }

    // Sends changed group gains and voice volumes to the device (each frame's end).
    void SyncDevice();

    void OnFrameStart() override;
    void OnFrameEnd() override;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        AudioGroup group = AudioGroup::Effects;
        float volumeScale = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        double position = 0;
        float sentVolume = 1;
    };
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    float VolumeOf(const Voice& v) const;
    void SendGains(bool force);
    PlayRequest RequestFor(const Voice& v) const;

    std::unique_ptr<AudioDevice> device_;
    AudioClips clips_;
    AudioMixer mixer_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    double clock_ = 0;
    bool listenerPaused_ = false;
    float listenerVolume_ = 1;
    std::array<float, kAudioGroupCount> sentGains_{};
    // A ring: no allocation per sound.
    std::array<StartedSound, kRecentStarts> started_{};
    uint64_t startCount_ = 0;
};

}  // namespace sky
