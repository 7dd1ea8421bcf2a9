/*
 * Each request is appended to a log that tests can query, and it also updates a table of sounding
 * voices where one is affected. Advance turns elapsed time into new samples by stepping those
 * voices through their clips, and the level queries measure stretches of the result. Mixing has to
 * be started before the plays that are to be heard, since a voice enters the table only while it
 * is on.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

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
    // Advance wraps a looping voice by the clip's length, so a clip without samples is logged but
    // not mixed. A pitch of zero or less becomes 1, as a voice that does not move forward would
    // not end. Reusing a voice id restarts it from the first sample.
    if (mixing() && r.clip && !r.clip->samples.empty() && r.clip->sampleRate > 0)
        mixVoices_[r.voice] = MixVoice{r.clip, r.group, r.volume, r.pitch > 0 ? r.pitch : 1.0f, r.loop, false, 0};
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    Call c{Kind::Stop};
    c.voice = voice;
    calls.push_back(std::move(c));
    mixVoices_.erase(voice);
}

void RecordingAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    Call c{Kind::SetVoiceVolume};
    c.voice = voice;
    c.volume = volume;
    calls.push_back(std::move(c));
    if (auto it = mixVoices_.find(voice); it != mixVoices_.end()) it->second.volume = volume;
}

void RecordingAudioDevice::SetVoicePaused(VoiceId voice, bool p) {
    Call c{Kind::SetVoicePaused};
    c.voice = voice;
    c.paused = p;
    calls.push_back(std::move(c));
    if (auto it = mixVoices_.find(voice); it != mixVoices_.end()) it->second.paused = p;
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
    if (static_cast<size_t>(group) < gains_.size()) gains_[static_cast<size_t>(group)] = gain;
}

// Voices already sounding are dropped, while group gains and the paused flag carry over from
// before.
void RecordingAudioDevice::StartMixing(int sampleRate) {
    mixRate_ = sampleRate > 0 ? sampleRate : 22050;
    mix_.clear();
    mixClock_ = 0;
    mixVoices_.clear();
}

void RecordingAudioDevice::Advance(double seconds) {
    if (!mixing() || !(seconds > 0)) return;
    mixClock_ += seconds;
    // The target comes from the total time, so rounding does not build up: steps of 0.016 s at
    // 22050 Hz end at samples 353, 706 and 1058.
    const auto target = static_cast<size_t>(std::llround(mixClock_ * mixRate_));
    if (target <= mix_.size()) return;
    const size_t begin = mix_.size();
    mix_.resize(target, 0.0f);
    // The silence just appended stays, so mix time runs on while the voices hold their positions.
    if (paused) return;
    for (auto it = mixVoices_.begin(); it != mixVoices_.end();) {
        MixVoice& v = it->second;
        const auto& samples = v.clip->samples;
        const double step = static_cast<double>(v.clip->sampleRate) * v.pitch / mixRate_;
        const float level = v.volume * gains_[static_cast<size_t>(v.group)];
        bool ended = false;
        if (!v.paused) {
            for (size_t i = begin; i < target; ++i) {
                auto at = static_cast<size_t>(v.position);
                if (at >= samples.size()) {
                    if (!v.loop) {
                        ended = true;
                        break;
                    }
                    // The fraction past the end is kept, so the loop stays in pitch: 101.5 in a
                    // clip of 100 samples becomes 1.5.
                    v.position = std::fmod(v.position, static_cast<double>(samples.size()));
                    at = static_cast<size_t>(v.position);
                }
                mix_[i] += samples[at] * level;
                v.position += step;
            }
        }
        // A voice that used up its clip on the last sample of this stretch goes now, not at the
        // next Advance.
        if (ended || (!v.loop && static_cast<size_t>(v.position) >= samples.size())) it = mixVoices_.erase(it);
        else ++it;
    }
    // Clipping waits for the full sum: 0.8 + 0.7 - 0.9 gives 0.6, where clipping on the way would
    // give 0.1.
    for (size_t i = begin; i < target; ++i) mix_[i] = std::clamp(mix_[i], -1.0f, 1.0f);
}

void RecordingAudioDevice::Span(double from, double to, size_t& begin, size_t& end) const {
    begin = static_cast<size_t>(std::max(0.0, from) * mixRate_);
    end = std::min(mix_.size(), static_cast<size_t>(std::max(0.0, to) * mixRate_));
    // A stretch that lies past the rendered mix, or runs backwards, becomes empty.
    if (begin > end) begin = end;
}

float RecordingAudioDevice::MixRms(double from, double to) const {
    size_t b = 0, e = 0;
    Span(from, to, b, e);
    if (b == e) return 0;
    double sum = 0;
    for (size_t i = b; i < e; ++i) sum += static_cast<double>(mix_[i]) * mix_[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(e - b)));
}

float RecordingAudioDevice::MixPeak(double from, double to) const {
    size_t b = 0, e = 0;
    Span(from, to, b, e);
    float peak = 0;
    for (size_t i = b; i < e; ++i) peak = std::max(peak, std::abs(mix_[i]));
    return peak;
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
    // This reads the log, so after Clear it answers 1 although the mixer keeps its gain.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == Kind::SetGroupGain && it->group == group) return it->volume;
    return 1;
}

}  // namespace sky

