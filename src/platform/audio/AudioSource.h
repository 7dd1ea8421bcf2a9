#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioGroup.h"
#include "platform/core/Component.h"

namespace sky {

class AudioSystem;

// Plays clips from one object: its own clip with Play, any clip with PlayOneShot.
// Clip, pitch, loop and group count when a sound starts; volume and mute apply
// to what is already playing.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    AudioGroup outputGroup = AudioGroup::Effects;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate: 2 plays an octave up in half the time
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays the clip whenever the source becomes enabled
    float spatialBlend = 0;   // kept for the scene; every sound plays flat (2D)

    // Starts the clip from its beginning (again, if it plays already).
    void Play();
    // Plays a clip once at volume × volumeScale, alongside whatever plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (not while paused); ends by itself after the
    // clip's length divided by the pitch, unless it loops.
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& visit) override;

private:
    AudioSystem* System() const;
    VoiceId voice_ = 0;
};

}  // namespace sky
