/*
 * Plays clips on SDL_mixer channels. Play gets a converted sound from SoundFor and a channel from
 * FreeChannel, then records the voice in two tables that must agree: voices_ maps a voice to its
 * channel, channelVoice_ a channel to its voice. A voice that ends by itself stays in both until
 * its channel is taken again, so an entry does not prove that it still sounds. Converted sounds
 * are kept until the device is destroyed.
 */
#include "app/SdlMixerAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

constexpr int kInitialChannels = 32;
// Past this many voices at once a new sound is dropped rather than taken from another.
constexpr int kMaxChannels = 128;
// A larger buffer delays sounds more: at 48000 Hz, 1024 frames last about 21 ms.
constexpr int kBufferFrames = 1024;

bool g_open = false;

// Pitch 1.234 gives 123. The floor of 1 keeps the resampling step above zero.
int PitchKey(float pitch) { return std::max(1, static_cast<int>(std::lround(pitch * 100.0f))); }

}  // namespace

// One clip at one pitch in the card's format. The chunk only points at pcm, so the
// samples must outlive it.
struct SdlMixerAudioDevice::Sound {
    std::shared_ptr<const AudioClip> clip;
    std::vector<Sint16> pcm;
    Mix_Chunk* chunk = nullptr;
    // Runs before pcm is destroyed. Mix_FreeChunk leaves the samples alone, because a chunk from
    // Mix_QuickLoad_RAW does not own them.
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Each failure undoes the steps already taken, so a later Open can start afresh.
std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string& error) {
    if (g_open) {
        error = "the mixer is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, MIX_DEFAULT_CHANNELS, kBufferFrames) != 0) {
        // Copied before the subsystem is shut down, which could change SDL's error text.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The rate and the channel count may differ from the asked ones; the format may not.
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0 || format != AUDIO_S16SYS) {
        error = "the mixer opened in an unusable format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_open = true;
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(rate, channels));
}

SdlMixerAudioDevice::SdlMixerAudioDevice(int rate, int outputChannels) : rate_(rate), outputChannels_(outputChannels) {
    // Sized by what the mixer granted, so that each index is a real channel.
    channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // Halt first: the mixer thread must not read a chunk while it is freed.
    Mix_HaltChannel(-1);
    // Chunks are freed while the mixer is still open; left to the member destructors, that would
    // happen after Mix_CloseAudio.
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// Returns the cached sound or converts the clip now. The clip must have samples and a positive
// rate, which Play checks: with no samples, in - 1 below would wrap around.
const SdlMixerAudioDevice::Sound* SdlMixerAudioDevice::SoundFor(const std::shared_ptr<const AudioClip>& clip,
                                                               float pitch) {
    const int key = PitchKey(pitch);
    // Adds an empty slot when the key is new, so the failure path below has to erase it.
    auto& slot = sounds_[{clip.get(), key}];
    if (slot) return slot.get();
    auto sound = std::make_unique<Sound>();
    sound->clip = clip;
    // Linear interpolation is plenty for synthesised sounds; the step folds the
    // rate change and the pitch into one.
    const double step = static_cast<double>(clip->sampleRate) * (key / 100.0) / rate_;
    const size_t in = clip->samples.size();
    // A 22050 Hz clip of 22050 samples at pitch 2 on a 44100 Hz card has step 1 and gives 22050
    // frames, half a second. At least one frame is made, even when a short clip at a high pitch
    // rounds down to none.
    const auto frames = static_cast<size_t>(std::max(1.0, std::floor(static_cast<double>(in) / step)));
    sound->pcm.resize(frames * static_cast<size_t>(outputChannels_));
    for (size_t f = 0; f < frames; ++f) {
        const double pos = static_cast<double>(f) * step;
        const size_t i = std::min(static_cast<size_t>(pos), in - 1);
        // The last sample blends with itself instead of reading past the end.
        const size_t j = std::min(i + 1, in - 1);
        const double t = pos - static_cast<double>(i);
        double s = clip->samples[i] * (1.0 - t) + clip->samples[j] * t;
        // clamp would let NaN through, and lround has no defined result for it.
        if (std::isnan(s)) s = 0;
        const auto v = static_cast<Sint16>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        // The clip is read as a single channel, and its value is copied to each output channel.
        for (int c = 0; c < outputChannels_; ++c) sound->pcm[f * static_cast<size_t>(outputChannels_) + c] = v;
    }
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->pcm.data()),
                                     static_cast<Uint32>(sound->pcm.size() * sizeof(Sint16)));
    if (!sound->chunk) {
        sounds_.erase({clip.get(), key});
        return nullptr;
    }
    slot = std::move(sound);
    return slot.get();
}

// Takes the first channel that is not playing; a paused one counts as playing. When all are busy
// the pool doubles, 32 to 64 to 128, and then -1 tells Play to drop the sound.
int SdlMixerAudioDevice::FreeChannel() {
    for (;;) {
        for (size_t ch = 0; ch < channelVoice_.size(); ++ch) {
            if (Mix_Playing(static_cast<int>(ch))) continue;
            // A voice that ended by itself gives its channel back here.
            if (VoiceId old = channelVoice_[ch]) voices_.erase(old);
            channelVoice_[ch] = 0;
            return static_cast<int>(ch);
        }
        const int count = static_cast<int>(channelVoice_.size());
        if (count >= kMaxChannels) return -1;
        channelVoice_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(kMaxChannels, count * 2))), 0);
        // Without growth the loop would never end.
        if (static_cast<int>(channelVoice_.size()) <= count) return -1;
    }
}

void SdlMixerAudioDevice::Play(const PlayRequest& request) {
    if (!request.clip || request.clip->samples.empty() || request.clip->sampleRate <= 0) return;
    // A voice holds one channel at most. The old sound stops even if the new one cannot start.
    Stop(request.voice);
    const float pitch = std::isnan(request.pitch) ? 1.0f : std::clamp(request.pitch, 0.01f, 8.0f);
    const Sound* sound = SoundFor(request.clip, pitch);
    if (!sound) return;
    const int ch = FreeChannel();
    if (ch < 0) return;
    Voice v;
    v.channel = ch;
    v.group = request.group;
    v.volume = request.volume;
    // Set before playing, since a channel keeps the volume of its previous voice.
    ApplyVolume(v);
    if (Mix_PlayChannel(ch, sound->chunk, request.loop ? -1 : 0) < 0) return;
    // v.paused stays false, so SetPaused(false) will start this voice.
    if (paused_) Mix_Pause(ch);
    channelVoice_[static_cast<size_t>(ch)] = request.voice;
    voices_[request.voice] = v;
}

SdlMixerAudioDevice::Voice* SdlMixerAudioDevice::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// Clears both tables together; an unknown voice is ignored.
void SdlMixerAudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Mix_HaltChannel(v->channel);
    channelVoice_[static_cast<size_t>(v->channel)] = 0;
    voices_.erase(voice);
}

void SdlMixerAudioDevice::ApplyVolume(const Voice& v) const {
    float level = v.volume * gains_[static_cast<size_t>(v.group)];
    if (std::isnan(level)) level = 0;
    // Volume 0.5 at gain 0.8 gives 0.4 of 128, which rounds to 51.
    Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = volume;
        ApplyVolume(*v);
    }
}

void SdlMixerAudioDevice::SetVoicePaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v) return;
    // Remembered even while the whole device is paused; the voice sounds only when neither pause
    // holds.
    v->paused = paused;
    if (paused) Mix_Pause(v->channel);
    else if (!paused_) Mix_Resume(v->channel);
}

void SdlMixerAudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    // Resuming one by one keeps the voices that were paused on their own paused.
    for (auto& [id, v] : voices_) {
        if (paused) Mix_Pause(v.channel);
        else if (!v.paused) Mix_Resume(v.channel);
    }
}

void SdlMixerAudioDevice::SetGroupGain(AudioGroup group, float gain) {
    const auto g = static_cast<size_t>(group);
    if (g >= gains_.size()) return;
    // Stored for later voices too; those already in the group are updated at once.
    gains_[g] = gain;
    for (auto& [id, v] : voices_)
        if (v.group == group) ApplyVolume(v);
}

int SdlMixerAudioDevice::playingVoiceCount() const {
    int n = 0;
    for (auto& [id, v] : voices_)
        if (Mix_Playing(v.channel)) ++n;
    return n;
}

int SdlMixerAudioDevice::VoiceMixerVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    // A volume of -1 asks Mix_Volume for the current value without changing it.
    return it == voices_.end() ? -1 : Mix_Volume(it->second.channel, -1);
}

}  // namespace sky
