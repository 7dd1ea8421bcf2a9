/*
 * Turns the time collected per pass into last-frame and running-average seconds when a frame
 * closes. Add accumulates into current_, EndFrame publishes and resets it, and the totals sum the
 * published values, so they leave out the frame in progress.
 */
#include "platform/core/FrameTimings.h"

namespace sky {

const char* FramePassName(FramePass pass) {
    switch (pass) {
        case FramePass::Input: return "input";
        case FramePass::FixedSteps: return "fixedSteps";
        case FramePass::Physics: return "physics";
        case FramePass::Update: return "update";
        case FramePass::Routines: return "routines";
        case FramePass::Tweens: return "tweens";
        case FramePass::LateUpdate: return "lateUpdate";
        case FramePass::UI: return "ui";
        case FramePass::Render: return "render";
        case FramePass::Count: break;
    }
    return "?";
}

void FrameTimings::EndFrame() {
    // About the last second at 60 frames per second; the first frame seeds it.
    constexpr double kWeight = 1.0 / 60;
    for (size_t i = 0; i < kFramePassCount; ++i) {
        last_[i] = std::chrono::duration<double>(current_[i]).count();
        // An average of 10 ms and a frame of 16 ms give 10 + 6/60 = 10.1 ms.
        average_[i] = frames_ == 0 ? last_[i] : average_[i] + (last_[i] - average_[i]) * kWeight;
        current_[i] = Clock::duration::zero();
    }
    // Counted after the loop, so every pass of the first frame is seeded.
    ++frames_;
}

double FrameTimings::lastTotalSeconds() const {
    double sum = 0;
    for (double v : last_) sum += v;
    return sum;
}

double FrameTimings::averageTotalSeconds() const {
    double sum = 0;
    for (double v : average_) sum += v;
    return sum;
}

}  // namespace sky
