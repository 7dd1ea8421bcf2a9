#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class AudioMixer;
class AudioSource;

// One named sound of the game.
struct SoundEffect {
    std::string name;
    std::shared_ptr<const AudioClip> clip;
};

// Plays the game's named sounds (interface sounds and common sounds, each on its own
// source) and owns the music and effects volumes, kept in the world's mixer in
// decibels under "MusicVolume", "SFXVolume" and "MasterVolume". Survives scene loads.
class AudioManager : public Component, public SingleInstance<AudioManager> {
public:
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* SFX_VOLUME = "SFXVolume";
    static constexpr const char* MASTER_VOLUME = "MasterVolume";

    Ref<AudioSource> musicSource;
    Ref<AudioSource> commonSfxSource;
    Ref<AudioSource> uiSfxSource;
    std::vector<SoundEffect> uiSounds;
    std::vector<SoundEffect> commonSounds;

    // ---- run-time state
    // Built on creation: interface sounds first, then common ones; a later name wins.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> soundDictionary;
    float previousMasterVolume = 0;  // dB, kept by PauseAllAudio
    bool isAudioPaused = false;
    // The last names asked for, whether or not they had a clip.
    std::string lastCommonSound;
    std::string lastUISound;

    void PlayUISound(const std::string& soundName);
    void PlayCommonSound(const std::string& soundName);
    // Linear 0..1; 0 (or less) is the -80 dB floor.
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    float GetMusicVolume() const;
    float GetSFXVolume() const;
    void PauseAllAudio();
    void ResumeAllAudio();
    bool HasSound(std::string_view soundName) const { return soundDictionary.count(soundName) > 0; }

    void Awake() override;
    void Inspect(PropertyVisitor& v) override;

private:
    // The value last written to one level, so reading it back returns exactly what was
    // set instead of a float round trip through decibels (which would drift a little
    // with every save and load).
    struct Level {
        float decibels = 0;
        float linear = 1;
        bool known = false;
    };
    AudioMixer* Mixer() const;
    void SetLevel(const char* name, Level& level, float volume);
    float GetLevel(const char* name, const Level& level) const;
    void Play(const Ref<AudioSource>& source, const std::string& soundName);

    Level music_;
    Level sfx_;
    float masterFallback_ = 0;  // dB, without a mixer
};

}  // namespace sky
