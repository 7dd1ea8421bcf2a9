#include "platform/audio/RecordingAudioDevice.h"

namespace sky {

void RecordingAudioDevice::Play(const PlayRequest& r) {
    Call c{Kind::Play};
    c.voice = r.voice;
    c.clip = r.clip ? r.clip->name : std::string();
    c.group = r.group;
    c.volume = r.volume;
    c.pitch = r.pitch;
    c.loop = r.loop;
    calls.push_back(std::move(c));
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    Call c{Kind::Stop};
    c.voice = voice;
    calls.push_back(std::move(c));
}

void RecordingAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    Call c{Kind::SetVoiceVolume};
    c.voice = voice;
    c.volume = volume;
    calls.push_back(std::move(c));
}

void RecordingAudioDevice::SetVoicePaused(VoiceId voice, bool p) {
    Call c{Kind::SetVoicePaused};
    c.voice = voice;
    c.paused = p;
    calls.push_back(std::move(c));
}

void RecordingAudioDevice::SetPaused(bool p) {
    Call c{Kind::SetPaused};
    c.paused = p;
    paused = p;
    calls.push_back(std::move(c));
}

void RecordingAudioDevice::SetGroupGain(AudioGroup group, float gain) {
    Call c{Kind::SetGroupGain};
    c.group = group;
    c.volume = gain;
    calls.push_back(std::move(c));
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::Plays() const {
    std::vector<Call> out;
    for (const auto& c : calls)
        if (c.kind == Kind::Play) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingAudioDevice::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.kind == Kind::Play) out.push_back(c.clip);
    return out;
}

float RecordingAudioDevice::GroupGain(AudioGroup group) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == Kind::SetGroupGain && it->group == group) return it->volume;
    return 1;
}

}  // namespace sky

