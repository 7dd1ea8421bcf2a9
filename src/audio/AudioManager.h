#pragma once
// Placeholder until audio and settings land: the two linear volumes the save file keeps,
// and what the ads service calls while an advertisement shows. Not placed in any scene yet.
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
    void PauseAllAudio() { isAudioPaused = true; }
    void ResumeAllAudio() { isAudioPaused = false; }

private:
    float music_ = 1;
    float sfx_ = 1;
};
}  // namespace sky
