#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace sky {

class AnimationCurve;
class TweenBody;
class TweenSystem;
enum class LoopType;

// A generation-checked handle to a tween or sequence: safe to keep in fields, it
// reads as inactive once the tween is killed or done, and every call on it is
// then a harmless no-op. Setters chain: Tween::Scale(t, v, 1).SetEase(Ease::OutBack).SetDelay(0.2f).
//
// Callbacks: on-start runs on the first update after the delay; on-update after
// every update; on-step-complete at the end of each loop; on-complete once at the
// end; on-kill whenever the tween dies for any reason but a dead target: after
// on-complete, on Kill (with or without completing), on KillAll. Killing without
// completing never fires on-complete.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t system, uint64_t id) : system_(system), id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // amplitude: Back's overshoot, Elastic's amplitude, Flash's count; period: Elastic's and Flash's.
    TweenHandle& SetEase(Ease ease, float amplitude, float period = kEaseDefault);
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    // loops: -1 is endless, 0 is the same as 1.
    TweenHandle& SetLoops(int loops, LoopType type);
    TweenHandle& SetLoops(int loops);
    // true: real time, running on while the time scale is 0.
    TweenHandle& SetUpdate(bool unscaled = true);
    TweenHandle& SetTimeScale(float scale);
    // The end value is added to the start value (set before the tween starts).
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& SetTarget(const Ref<Object>& target);
    // Goes from the given value to the current one; the target takes the given value now.
    TweenHandle& From(bool isRelative = false);

    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnKill(std::function<void()> fn);

    // complete: jump to the end first, firing on-complete (once) and then on-kill.
    void Kill(bool complete = false);
    void Complete();
    // Back to the start, delay included, and playing (needs SetAutoKill(false) once done).
    void Restart();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;  // -1 for endless with includeLoops
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    uint64_t id() const { return id_; }
    uint32_t systemSerial() const { return system_; }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenBody* Body() const;  // null when gone
    TweenSystem* System() const;
    uint32_t system_ = 0;
    uint64_t id_ = 0;
};

}  // namespace sky
