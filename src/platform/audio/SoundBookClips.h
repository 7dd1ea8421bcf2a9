#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace sky {

// The sound book's clips, made once per process and shared by every world: the book never
// changes, and making them is most of what building a world costs. A clip another thread
// is making is waited for, not made twice.
class SoundBookClips {
public:
    using ClipRef = std::shared_ptr<const AudioClip>;

    static SoundBookClips& Instance();
    ~SoundBookClips();

    ClipRef Get(const std::string& name, const std::vector<SynthRecipe>& layers);
    // Starts making every clip of the book on a worker, so a start-up that opens a window
    // first finds them made. Without threads (the web build) it does nothing.
    void Prefetch();

private:
    SoundBookClips();
    struct Entry {
        ClipRef clip;
        bool making = false;
    };
    void PrefetchAll();

    std::mutex mutex_;
    std::condition_variable made_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
};

}  // namespace sky
