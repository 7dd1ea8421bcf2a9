/*
 * Plays named sounds through two sources and keeps the music, effects and master levels in the
 * mixer. Awake builds the name table that every Play call looks in. Each level is also remembered
 * here, so getters, pause and resume still give consistent answers when there is no audio system.
 */
#include "audio/AudioManager.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Inspect.h"
#include "platform/core/World.h"

namespace sky {

void AudioManager::Awake() {
    if (!RegisterInstance(true)) return;
    soundDictionary.clear();
    // On a duplicate name the later entry wins, so a common sound replaces a UI sound.
    for (const auto& s : uiSounds) soundDictionary[s.name] = s.clip;
    for (const auto& s : commonSounds) soundDictionary[s.name] = s.clip;
}

AudioMixer* AudioManager::Mixer() const {
    AudioSystem* audio = world().GetSystem<AudioSystem>();
    return audio ? &audio->mixer() : nullptr;
}

void AudioManager::Play(const Ref<AudioSource>& source, const std::string& soundName) {
    auto it = soundDictionary.find(soundName);
    if (it == soundDictionary.end() || !it->second) return;  // unknown names are not an error
    AudioSource* s = source.Get();
    if (s && s->isActiveAndEnabled()) s->PlayOneShot(it->second);
}

void AudioManager::PlayUISound(const std::string& soundName) {
    // Recorded before the lookup, so it also shows names that played nothing.
    lastUISound = soundName;
    Play(uiSfxSource, soundName);
}

void AudioManager::PlayCommonSound(const std::string& soundName) {
    lastCommonSound = soundName;
    Play(commonSfxSource, soundName);
}

void AudioManager::SetLevel(const char* name, Level& level, float volume) {
    const float db = LinearToDecibel(volume);
    // Only a level above the floor reads back as what was set; the floor reads as 1e-4.
    level = Level{db, volume, volume > 0 && db > kDecibelFloor};
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(name, db);
}

float AudioManager::GetLevel(const char* name, const Level& level) const {
    float db = level.decibels;
    if (const AudioMixer* mixer = Mixer()) mixer->GetFloat(name, db);
    // While the mixer still holds the decibels set here, the exact linear value is returned: 0.5
    // reads back as 0.5, free of rounding. If the mixer's level was changed elsewhere, the
    // comparison fails and its own value is converted.
    if (level.known && db == level.decibels) return level.linear;
    return DecibelToLinear(db);
}

void AudioManager::SetMusicVolume(float volume) { SetLevel(MUSIC_VOLUME, music_, volume); }
void AudioManager::SetSFXVolume(float volume) { SetLevel(SFX_VOLUME, sfx_, volume); }
float AudioManager::GetMusicVolume() const { return GetLevel(MUSIC_VOLUME, music_); }
float AudioManager::GetSFXVolume() const { return GetLevel(SFX_VOLUME, sfx_); }

void AudioManager::PauseAllAudio() {
    // A second pause (two advertisements back to back) must not remember the muted
    // level, or the resume would leave the game silent for good.
    if (!isAudioPaused) {
        // Used as the level to restore if the mixer is absent or can't supply one.
        previousMasterVolume = masterFallback_;
        if (AudioMixer* mixer = Mixer()) mixer->GetFloat(MASTER_VOLUME, previousMasterVolume);
    }
    isAudioPaused = true;
    masterFallback_ = kDecibelFloor;
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(MASTER_VOLUME, kDecibelFloor);
}

void AudioManager::ResumeAllAudio() {
    // Without a pause before it, previousMasterVolume holds no level worth restoring.
    if (!isAudioPaused) return;
    isAudioPaused = false;
    masterFallback_ = previousMasterVolume;
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(MASTER_VOLUME, previousMasterVolume);
}

void AudioManager::Inspect(PropertyVisitor& v) {
    v("musicVolume", GetMusicVolume());
    v("sfxVolume", GetSFXVolume());
    v("isAudioPaused", isAudioPaused);
    v("sounds", static_cast<int>(soundDictionary.size()));
    v("lastCommonSound", lastCommonSound);
    v("lastUISound", lastUISound);
}

}  // namespace sky
