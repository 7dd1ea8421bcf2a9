/*
 * Passes a source's calls on to the world's AudioSystem, which owns the voices and their timing.
 * The source remembers only the id of its own clip's voice; one-shots are found through the source
 * each voice refers to. Without an audio system the playback calls start nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {

AudioSystem* AudioSource::System() const { return world().GetSystem<AudioSystem>(); }

void AudioSource::Play() {
    AudioSystem* audio = System();
    if (!audio) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: нельзя играть на выключенном источнике (" + gameObject().name + ")");
        return;
    }
    // The id may belong to a voice that has already ended; StopVoice ignores ids it does not find.
    if (voice_) audio->StopVoice(voice_);
    // A missing or empty clip returns 0, which reads as no voice from then on.
    voice_ = audio->StartVoice(*this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource: PlayOneShot без клипа (" + gameObject().name + ")");
        return;
    }
    AudioSystem* audio = System();
    if (!audio) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: нельзя играть на выключенном источнике (" + gameObject().name + ")");
        return;
    }
    // The id is not kept, so a later Play does not cut the one-shot off and time() does not follow
    // it.
    audio->StartVoice(*this, std::move(oneShot), volumeScale, true);
}

void AudioSource::Stop() {
    voice_ = 0;
    if (AudioSystem* audio = System()) audio->StopVoicesOf(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* audio = System()) audio->SetSourcePaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = System()) audio->SetSourcePaused(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = System();
    return audio && audio->IsSourcePlaying(*this);
}

double AudioSource::time() const {
    AudioSystem* audio = System();
    // An ended voice leaves its id behind, and the system answers 0 for it.
    return audio && voice_ ? audio->VoicePosition(voice_) : 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Inspect(PropertyVisitor& visit) {
    visit("clip", clip ? clip->name : std::string());
    visit("outputGroup", AudioGroupName(outputGroup));
    visit("volume", volume);
    visit("pitch", pitch);
    visit("loop", loop);
    visit("mute", mute);
    visit("isPlaying", isPlaying());
}

}  // namespace sky
