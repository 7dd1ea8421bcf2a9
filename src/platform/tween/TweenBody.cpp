/*
 * Turns elapsed time into a loop index and a time within that loop, has the subclass render it,
 * and fires the callbacks around that. Advance spends the delay and passes what is left to Goto,
 * which can also be called directly with callbacks off. Start values are captured once, before the
 * first render. FinishNow and Rewind move the same position and completion state to either end.
 */
#include "platform/tween/TweenBody.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sky {

double TweenBody::FullDuration() const {
    if (endless()) return std::numeric_limits<double>::infinity();
    return LoopLength() * loops;
}

void TweenBody::Fire(const std::function<void()>& fn, std::string_view what) {
    if (!fn) return;
    auto copy = fn;  // the callback may replace itself through its handle
    try {
        copy();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: исключение в ") + std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Tween: исключение в ") + std::string(what));
    }
}

// Yoyo mirrors progress before easing, so the way back retraces the same curve: a quarter into
// loop 1, u is 0.75. A zero-length loop counts as finished.
float TweenBody::EasedProgress(int64_t loopIndex, double loopTime) const {
    double len = LoopLength();
    double u = len > 0 ? loopTime / len : 1.0;
    if (u < 0) u = 0;
    if (u > 1) u = 1;
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) u = 1 - u;
    return ease.Evaluate(static_cast<float>(u));
}

void TweenBody::Advance(double dt) {
    if (!(dt > 0)) return;
    if (delayElapsed_ < delay) {
        delayElapsed_ += dt;
        if (delayElapsed_ + kTimeEpsilon < delay) return;
        // Time beyond the delay is not lost: delay 1, 0.9 elapsed and dt 0.3 leave 0.2 to play.
        // The epsilon can let the delay end slightly early, hence the clamp below.
        dt = delayElapsed_ - delay;
        if (dt < 0) dt = 0;
        delayElapsed_ = delay;
    }
    Goto(position_ + dt, true);
}

void TweenBody::Goto(double pos, bool fire) {
    if (TargetDead()) return;
    if (!captured_) {
        captured_ = true;
        Capture();
    }
    if (!startFired_ && fire) {
        startFired_ = true;
        Fire(onStart, "OnStart");
    }
    const double len = LoopLength();
    const double full = FullDuration();
    if (!(pos > 0)) pos = 0;
    const bool atEnd = !endless() && pos >= full - kTimeEpsilon;
    if (atEnd) pos = full;

    int64_t loopIndex = 0;
    double loopTime = 0;
    if (len <= 0) {
        loopIndex = endless() ? 0 : loops - 1;
        loopTime = 0;
    } else if (atEnd) {
        // The end belongs to the last loop at full length, not to the start of a next one: three 1
        // s loops at position 3 give index 2, time 1.
        loopIndex = loops - 1;
        loopTime = len;
    } else {
        // The small bias keeps a quotient rounded just under a whole number from landing in the
        // previous loop; the time may then dip below 0 and is clamped.
        loopIndex = static_cast<int64_t>(std::floor(pos / len + 1e-12));
        loopTime = pos - static_cast<double>(loopIndex) * len;
        if (loopTime < 0) loopTime = 0;
    }
    const int64_t previousLoops = completedLoops_;
    completedLoops_ = atEnd ? loops : loopIndex;
    position_ = pos;
    firing_ = fire;
    Render(loopIndex, loopTime);
    if (!atEnd) completed_ = false;  // rewound by a sequence: may complete again
    if (!fire) return;
    Fire(onUpdate, "OnUpdate");
    // A large step fires once per loop crossed, so going from 1 to 3 fires twice, unless a
    // callback kills the tween.
    for (int64_t i = previousLoops; i < completedLoops_ && !killed; ++i) Fire(onStepComplete, "OnStepComplete");
    if (atEnd && !completed_) {
        completed_ = true;
        Fire(onComplete, "OnComplete");
    }
}

void TweenBody::FinishNow() {
    if (completed_ || TargetDead()) return;
    delayElapsed_ = delay;
    if (!endless()) {
        Goto(FullDuration(), true);
        return;
    }
    // An endless tween ends where its current loop would.
    double len = LoopLength();
    if (!captured_) {
        captured_ = true;
        Capture();
    }
    if (!startFired_) {
        startFired_ = true;
        Fire(onStart, "OnStart");
    }
    // At position 2.3 with 1 s loops, this renders the end of loop 2 and leaves the position at 3.
    int64_t loopIndex = len > 0 ? static_cast<int64_t>(std::floor(position_ / len + 1e-12)) : 0;
    position_ = static_cast<double>(loopIndex + 1) * len;
    firing_ = true;
    Render(loopIndex, len);
    Fire(onUpdate, "OnUpdate");
    completed_ = true;
    Fire(onComplete, "OnComplete");
}

// Captured start values and the OnStart flag are kept, so replaying neither reads the start again
// nor repeats OnStart.
void TweenBody::Rewind() {
    delayElapsed_ = 0;
    completed_ = false;
    completedLoops_ = 0;
    position_ = 0;
    if (captured_ && !TargetDead()) {
        OnRewind();
        firing_ = false;
        Render(0, 0);
    }
}

bool TweenBody::MakeFrom(bool) { return false; }

}  // namespace sky
