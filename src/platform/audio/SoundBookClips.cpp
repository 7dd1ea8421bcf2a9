#include "platform/audio/SoundBookClips.h"

#include <algorithm>

#include "platform/audio/SoundBook.h"

namespace sky {

SoundBookClips& SoundBookClips::Instance() {
    static SoundBookClips clips;
    return clips;
}

// The book is built first, so it outlives a worker still reading it at exit.
SoundBookClips::SoundBookClips() { GameSounds(); }

SoundBookClips::~SoundBookClips() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

SoundBookClips::ClipRef SoundBookClips::Get(const std::string& name, const std::vector<SynthRecipe>& layers) {
    std::unique_lock lock(mutex_);
    Entry& entry = entries_[name];  // map nodes stay put while others are added
    made_.wait(lock, [&] { return entry.clip || !entry.making; });
    if (entry.clip) return entry.clip;
    entry.making = true;
    lock.unlock();
    auto clip = std::make_shared<const AudioClip>(Synthesize(name, layers));
    lock.lock();
    entry.clip = clip;
    entry.making = false;
    made_.notify_all();
    return clip;
}

void SoundBookClips::Prefetch() {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread(&SoundBookClips::PrefetchAll, this);
#endif
}

void SoundBookClips::PrefetchAll() {
    // Longest first: a world being built meanwhile asks for the short sounds and makes
    // those itself, while the music, most of the work, is made here.
    std::vector<const SoundDefinition*> order;
    for (const auto& sound : GameSounds()) order.push_back(&sound);
    auto samples = [](const SoundDefinition* s) {
        float longest = 0;
        for (const auto& layer : s->layers) longest = std::max(longest, layer.duration);
        return longest * static_cast<float>(s->layers.size());
    };
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return samples(a) > samples(b); });
    for (const SoundDefinition* sound : order) {
        if (stopping_) return;
        Get(sound->name, sound->layers);
    }
}

}  // namespace sky
