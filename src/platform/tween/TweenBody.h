#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace sky {

enum class LoopType { Restart, Yoyo, Incremental };

// The state of one tween or sequence, owned by the TweenSystem (top level) or by
// the sequence it was added to. Game code reaches it only through a TweenHandle.
//
// Time runs in two layers: the top level counts the delay down in Advance, and
// Goto renders a position measured after the delay (0 .. loops x loop length).
// Sequences call Goto on their children directly.
class TweenBody {
public:
    virtual ~TweenBody() = default;
    TweenBody() = default;
    TweenBody(const TweenBody&) = delete;
    TweenBody& operator=(const TweenBody&) = delete;

    // ---- settings
    uint64_t id = 0;
    float duration = 0;  // one loop
    float delay = 0;
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    EaseSettings ease;
    bool unscaled = false;
    float timeScale = 1;
    bool relative = false;
    bool autoKill = true;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state
    bool playing = true;
    bool killed = false;
    bool nested = false;  // inside a sequence: driven by it, not by the system

    bool TargetDead() const { return hasTarget && !target; }
    bool started() const { return startFired_; }
    bool captured() const { return captured_; }  // has read its start and touched its target
    bool completed() const { return completed_; }
    bool endless() const { return loops < 0; }
    double position() const { return position_; }
    double delayElapsed() const { return delayElapsed_; }
    int64_t completedLoops() const { return completedLoops_; }
    double LoopDuration() const { return LoopLength(); }
    double FullDuration() const;  // infinity when endless

    // Top level: counts the delay down, then moves on by dt. No-op for dt <= 0,
    // so a scaled tween stays frozen (and unstarted) at time scale 0.
    void Advance(double dt);
    // Renders position pos (after the delay); fires callbacks when fire is set.
    void Goto(double pos, bool fire);
    // Jumps to the end: the last loop's end, or the current loop's for an endless one.
    void FinishNow();
    // Back to the start (delay included); the target snaps to its start value.
    void Rewind();

    // Starts from the given value instead of going to it; false when too late.
    virtual bool MakeFrom(bool isRelative);
    virtual bool IsSequence() const { return false; }
    // Runs a callback; an exception is logged, never passed on.
    static void Fire(const std::function<void()>& fn, std::string_view what);

protected:
    virtual double LoopLength() const { return duration; }
    virtual void Capture() {}  // start values, once, when first rendered
    virtual void Render(int64_t loopIndex, double loopTime) = 0;
    // Rewinds whatever Render set up (sequences rewind their children).
    virtual void OnRewind() {}
    // Eased progress for one loop, with the yoyo's backward loops mirrored.
    float EasedProgress(int64_t loopIndex, double loopTime) const;
    // Incremental loops shift by one change per finished loop.
    float IncrementFactor(int64_t loopIndex) const {
        return loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
    }

    bool captured_ = false;
    bool firing_ = false;  // whether the Render in progress may fire callbacks
    bool startFired_ = false;
    bool completed_ = false;
    double position_ = 0;
    double delayElapsed_ = 0;
    int64_t completedLoops_ = 0;
};

}  // namespace sky
