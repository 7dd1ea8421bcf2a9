/*
 * Builds timelines through a light handle: the SequenceBody itself is handed to the world's
 * TweenSystem, and the handle finds it again by system serial and id. The building calls pass
 * through Open, which refuses a sequence that has already started. Add then moves a tween's body
 * out of the system and into the sequence, so the order is create, fill, run. Refused calls still
 * return the handle, so chains carry on.
 */
#include "platform/tween/Sequence.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/SequenceBody.h"
#include "platform/tween/TweenSystem.h"

namespace sky {

Sequence Sequence::Create() {
    World* w = World::Current();
    if (!w) {
        Log::Error("Tween: нет мира, последовательность не создана");
        return {};
    }
    return Create(*w);
}

Sequence Sequence::Create(World& world) {
    auto* sys = world.GetSystem<TweenSystem>();
    if (!sys) {
        Log::Error("Tween: в мире нет TweenSystem, последовательность не создана");
        return {};
    }
    TweenHandle h = sys->Add(std::make_unique<SequenceBody>());
    return Sequence(h.systemSerial(), h.id());
}

// Returns null without a message when the body is gone or is no sequence; the IsSequence test has
// to come before the static_cast.
SequenceBody* Sequence::Open(const char* what) const {
    TweenBody* b = Body();
    if (!b || !b->IsSequence()) return nullptr;
    auto* seq = static_cast<SequenceBody*>(b);
    if (seq->HasStarted()) {
        Log::Warning(std::string("Tween: ") + what + " после запуска последовательности не действует");
        return nullptr;
    }
    return seq;
}

Sequence& Sequence::Add(Where where, float atTime, const TweenHandle& tween) {
    // Indexed by Where, so the order must match that enum.
    static const char* names[] = {"Append", "Join", "Insert", "Prepend"};
    const char* what = names[static_cast<int>(where)];
    SequenceBody* seq = Open(what);
    if (!seq) return *this;
    // Ids are looked up in this sequence's own system, so a handle from another one could name an
    // unrelated tween.
    if (tween.id() == id_ || tween.systemSerial() != system_) {
        Log::Warning(std::string("Tween: ") + what + ": твин из другого мира или сама последовательность");
        return *this;
    }
    // Takes ownership, so it comes after the other checks: a call refused earlier leaves the tween
    // where it was.
    std::unique_ptr<TweenBody> child = System()->TakeForSequence(tween.id());
    if (!child) {
        Log::Warning(std::string("Tween: ") + what + ": твин уже запущен, убит или вложен");
        return *this;
    }
    switch (where) {
    case Where::Append: seq->Append(std::move(child)); break;
    case Where::Join: seq->Join(std::move(child)); break;
    case Where::Insert: seq->Insert(atTime, std::move(child)); break;
    case Where::Prepend: seq->Prepend(std::move(child)); break;
    }
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) { return Add(Where::Append, 0, tween); }
Sequence& Sequence::Join(const TweenHandle& tween) { return Add(Where::Join, 0, tween); }
Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) { return Add(Where::Insert, atTime, tween); }
Sequence& Sequence::Prepend(const TweenHandle& tween) { return Add(Where::Prepend, 0, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    // Negative and NaN lengths become 0, so the call cannot shorten the timeline.
    if (auto* seq = Open("AppendInterval")) seq->AppendInterval(seconds > 0 ? seconds : 0);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* seq = Open("PrependInterval")) seq->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // The time is fixed at this call: tweens appended later do not move the callback, while
    // prepending shifts it with everything else.
    if (auto* seq = Open("AppendCallback")) seq->InsertCallback(seq->LoopDuration(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (auto* seq = Open("InsertCallback")) seq->InsertCallback(atTime, std::move(fn));
    return *this;
}

}  // namespace sky
