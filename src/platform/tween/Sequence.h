#pragma once
#include <functional>

#include "platform/tween/TweenHandle.h"

namespace sky {

class SequenceBody;
class World;

// A handle to a timeline of tweens. Tweens go in before the sequence first
// updates and must not have started themselves; from then on the sequence owns
// and drives them (their own delay, ease and loops still apply; endless loops
// become one). Sequences ease linearly unless told otherwise and loop like tweens.
// Killing a sequence kills its tweens with it, and their on-kill fires too; Kill
// and IsTweening by target see the sequence's own target, not its tweens'.
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::Scale(t, 1.2f, 0.1f)).Append(Tween::Scale(t, 1.0f, 0.1f)).SetLoops(-1);
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    static Sequence Create();  // in the current world
    static Sequence Create(World& world);

    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween appended, joined or inserted last.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float atTime, const TweenHandle& tween);
    // At the start, moving everything already inside later by the tween's length.
    Sequence& Prepend(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    // Chaining the shared setters keeps the Sequence type.
    Sequence& SetLoops(int loops, LoopType type) { TweenHandle::SetLoops(loops, type); return *this; }
    Sequence& SetLoops(int loops) { TweenHandle::SetLoops(loops); return *this; }
    Sequence& SetTarget(const Ref<Object>& target) { TweenHandle::SetTarget(target); return *this; }
    Sequence& SetUpdate(bool unscaled = true) { TweenHandle::SetUpdate(unscaled); return *this; }
    Sequence& SetDelay(float seconds) { TweenHandle::SetDelay(seconds); return *this; }

private:
    Sequence(uint32_t system, uint64_t id) : TweenHandle(system, id) {}
    SequenceBody* Open(const char* what) const;  // null (logged) once it has started
    enum class Where { Append, Join, Insert, Prepend };
    Sequence& Add(Where where, float atTime, const TweenHandle& tween);
};

}  // namespace sky
