#pragma once
#include <array>
#include <chrono>
#include <cstddef>

namespace sky {

// The stages of one frame whose cost is measured. Render and the drawn UI run in the
// app after the world's step; they are added to the same frame.
enum class FramePass { Input, FixedSteps, Physics, Update, Routines, Tweens, LateUpdate, UI, Render, Count };
inline constexpr size_t kFramePassCount = static_cast<size_t>(FramePass::Count);

// "input", "fixedSteps", ... as the dump and the inspector name them.
const char* FramePassName(FramePass pass);

// Wall time per pass: what the last whole frame took and a running average.
class FrameTimings {
public:
    using Clock = std::chrono::steady_clock;

    void Add(FramePass pass, Clock::duration d) { current_[static_cast<size_t>(pass)] += d; }
    // Closes the frame that was being measured (the world calls it as the next begins).
    void EndFrame();

    double lastSeconds(FramePass pass) const { return last_[static_cast<size_t>(pass)]; }
    double averageSeconds(FramePass pass) const { return average_[static_cast<size_t>(pass)]; }
    double lastTotalSeconds() const;
    double averageTotalSeconds() const;
    long long framesMeasured() const { return frames_; }

private:
    std::array<Clock::duration, kFramePassCount> current_{};
    std::array<double, kFramePassCount> last_{};
    std::array<double, kFramePassCount> average_{};
    long long frames_ = 0;
};

// Adds the time of its scope to one pass.
class PassTimer {
public:
    PassTimer(FrameTimings& timings, FramePass pass)
        : timings_(timings), pass_(pass), start_(FrameTimings::Clock::now()) {}
    ~PassTimer() { timings_.Add(pass_, FrameTimings::Clock::now() - start_); }
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

private:
    FrameTimings& timings_;
    FramePass pass_;
    FrameTimings::Clock::time_point start_;
};

}  // namespace sky
