#pragma once
// Placeholder until audio and settings land: the two linear volumes the save file keeps,
// what the ads service calls while an advertisement shows, and the named sounds the
// game asks for. Not placed in any scene yet.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class AudioManager : public Component, public SingleInstance<AudioManager> {
public:
    bool isAudioPaused = false;
    void Awake() override { RegisterInstance(true); }
    float GetMusicVolume() const { return music_; }
    float GetSFXVolume() const { return sfx_; }
    void SetMusicVolume(float v) { music_ = v; }
    void SetSFXVolume(float v) { sfx_ = v; }
    void PlayCommonSound(const std::string& soundName) { lastCommonSound = soundName; }
    std::string lastCommonSound;
    void PlayUISound(const std::string& soundName) { lastUISound = soundName; }
    std::string lastUISound;
    void PauseAllAudio() { isAudioPaused = true; }
    void ResumeAllAudio() { isAudioPaused = false; }

private:
    float music_ = 1;
    float sfx_ = 1;
};
}  // namespace sky
