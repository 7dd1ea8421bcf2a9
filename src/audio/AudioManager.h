#pragma once
// Placeholder until the audio manager lands: what the ads service calls while an advertisement shows.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class AudioManager : public Component, public SingleInstance<AudioManager> {
public:
    bool isAudioPaused = false;
    void Awake() override { RegisterInstance(true); }
    void PauseAllAudio() { isAudioPaused = true; }
    void ResumeAllAudio() { isAudioPaused = false; }
};
}  // namespace sky
