/*
 * Keeps the list of sounding voices and mirrors it to an output device. Starts, stops and pauses
 * reach the device at once, while changes to mixer levels, source volume and mute wait for the end
 * of the frame or, for group gains, the next start. Each frame's start moves the clock and the
 * voice positions on and drops voices that ended or lost their source. The last values sent are
 * remembered, so unchanged ones are not sent again.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/World.h"

namespace sky {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()), mixer_(AudioMixer::Standard()) {
    clips_.RegisterGameSounds();
    // Forced, because a fresh device has been told no gains, even where one equals the remembered
    // value.
    SendGains(true);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    // Sources may still hold ids from this list. Numbering goes on from nextVoice_, so an old id
    // cannot match a new voice.
    voices_.clear();
    device_->SetPaused(listenerPaused_);
    SendGains(true);
}

void AudioSystem::AdoptDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    device_ = std::move(device);
    device_->SetPaused(listenerPaused_);
    SendGains(true);
    for (const auto& v : voices_) {
        // Short voices stay in the list and run out on time here. The new device may therefore get
        // volume or stop calls for ids it was never asked to play.
        if (!v.loop) continue;
        device_->Play(RequestFor(v));
        if (v.paused) device_->SetVoicePaused(v.id, true);
    }
}

PlayRequest AudioSystem::RequestFor(const Voice& v) const {
    PlayRequest request;
    request.voice = v.id;
    request.clip = v.clip;
    request.group = v.group;
    request.volume = v.sentVolume;
    request.pitch = v.pitch;
    request.loop = v.loop;
    return request;
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    device_->SetPaused(paused);
}

void AudioSystem::SetListenerVolume(float volume) {
    // NaN counts as full volume, as clamp would pass it on into every group's gain.
    listenerVolume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    SendGains(false);
}

AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

float AudioSystem::VolumeOf(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    if (!s || s->mute) return 0;
    float volume = std::isnan(s->volume) ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
    // Only the source's volume is capped at 1, not the scale: 0.5 with a scale of 3 gives 1.5.
    return volume * v.volumeScale;
}

VoiceId AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                                bool oneShot) {
    // Ids start at 1, so 0 can mean that nothing was started.
    if (!clip || clip->samples.empty()) return 0;
    SendGains(false);  // a new voice starts at the current mix, not last frame's
    Voice v;
    v.id = nextVoice_++;
    v.source = &source;
    v.clip = std::move(clip);
    v.group = source.outputGroup;
    v.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    // Zero or negative rates would never end; the device cannot play them either.
    v.pitch = std::isnan(source.pitch) ? 1.0f : std::clamp(source.pitch, 0.01f, 8.0f);
    // A one-shot ends by itself even when its source is set to loop.
    v.loop = !oneShot && source.loop;
    v.oneShot = oneShot;
    // VolumeOf reads the voice's source and scale, so both have to be set by now. Recording the
    // result keeps SyncDevice from sending the same volume again.
    v.sentVolume = VolumeOf(v);
    // Built before the voice is moved into the list, which empties its clip pointer.
    const PlayRequest request = RequestFor(v);
    voices_.push_back(std::move(v));
    // The slot is the running count modulo the ring's size, so the eleventh sound overwrites the
    // first.
    started_[startCount_ % started_.size()] = StartedSound{request.clip, request.group, clock_};
    ++startCount_;
    device_->Play(request);
    return request.voice;
}

size_t AudioSystem::RecentStarts(std::array<StartedSound, kRecentStarts>& out) const {
    const size_t n = std::min<size_t>(startCount_, kRecentStarts);
    // After 13 starts, n is 10: i = 0 reads slot 3, the oldest kept, and i = 9 reads slot 2, the
    // newest.
    for (size_t i = 0; i < n; ++i) out[i] = started_[(startCount_ - n + i) % kRecentStarts];
    return n;
}

void AudioSystem::StopVoice(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    device_->Stop(voice);
}

void AudioSystem::StopVoicesOf(const AudioSource& source) {
    std::vector<VoiceId> stopped;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     bool mine = v.source.Get() == &source;
                                     if (mine) stopped.push_back(v.id);
                                     return mine;
                                 }),
                  voices_.end());
    // The device hears of the stops once the list no longer holds these voices.
    for (VoiceId id : stopped) device_->Stop(id);
}

void AudioSystem::SetVoicePaused(VoiceId voice, bool paused) {
    Voice* v = FindVoice(voice);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    device_->SetVoicePaused(voice, paused);
}

void AudioSystem::SetSourcePaused(const AudioSource& source, bool paused) {
    for (auto& v : voices_)
        if (v.source.Get() == &source && v.paused != paused) {
            v.paused = paused;
            device_->SetVoicePaused(v.id, paused);
        }
}

bool AudioSystem::IsVoiceActive(VoiceId voice) const { return FindVoice(voice) != nullptr; }

bool AudioSystem::IsVoicePlaying(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v && !v->paused;
}

bool AudioSystem::IsSourcePlaying(const AudioSource& source) const {
    // The listener's pause is not looked at: a source still counts as playing while everything is
    // held.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return !v.paused && v.source.Get() == &source; });
}

double AudioSystem::VoicePosition(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->position : 0.0;
}

void AudioSystem::OnFrameStart() {
    const double dt = world ? world->time.unscaledDeltaTime : 0.0;
    // Returning here freezes the clock and all positions together, so voices resume where they
    // were and none ends during the pause.
    if (listenerPaused_ || dt <= 0) return;
    clock_ += dt;
    device_->Advance(dt);
    std::vector<VoiceId> orphans;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](Voice& v) {
                                     // The source is gone, so nobody is left to stop this voice.
                                     // The device has to be told, or a loop would sound on.
                                     if (!v.source) {
                                         orphans.push_back(v.id);
                                         return true;
                                     }
                                     if (v.paused) return false;
                                     // Position counts seconds of the clip, not of real time: at
                                     // pitch 2, a step of 0.5 moves it by 1.
                                     v.position += dt * v.pitch;
                                     const double length = v.clip->length();
                                     // The slack keeps a sound that ends exactly on a frame from lasting one more.
                                     if (v.position + kTimeEpsilon < length) return false;
                                     if (!v.loop) return true;  // the device ends it by itself
                                     // Keeps the overshoot so the loop stays in time: position 2.5
                                     // in a clip of 2 seconds becomes 0.5.
                                     v.position = std::fmod(v.position, length);
                                     return false;
                                 }),
                  voices_.end());
    for (VoiceId id : orphans) device_->Stop(id);
}

void AudioSystem::OnFrameEnd() { SyncDevice(); }

void AudioSystem::SendGains(bool force) {
    for (int g = 0; g < kAudioGroupCount; ++g) {
        auto group = static_cast<AudioGroup>(g);
        float gain = mixer_.GroupGain(group) * listenerVolume_;
        // An exact comparison is enough, since unchanged levels give the same product again.
        if (force || gain != sentGains_[g]) device_->SetGroupGain(group, gain);
        sentGains_[g] = gain;
    }
}

void AudioSystem::SyncDevice() {
    SendGains(false);
    for (auto& v : voices_) {
        // Computed afresh each time, so edits to a source's public volume and mute fields are
        // picked up without a setter.
        float volume = VolumeOf(v);
        if (volume != v.sentVolume) {
            v.sentVolume = volume;
            device_->SetVoiceVolume(v.id, volume);
        }
    }
}

}  // namespace sky
