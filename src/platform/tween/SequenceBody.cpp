/*
 * Maps a sequence's loop time onto its children and callbacks. The insert methods fill items_ and
 * grow length_; Render turns loop index and time into a position, and RenderAt brings each child
 * there. lastS_ and lastLoop_ remember the previous position, which decides direction, due
 * callbacks and loop changes.
 */
#include "platform/tween/SequenceBody.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sky {

SequenceBody::SequenceBody() { ease.ease = Ease::Linear; }

// Endless children count as one loop, matching what Insert turns them into, so Prepend can measure
// a child beforehand. A 0.5 s delay and two 1 s loops give 2.5.
double SequenceBody::Span(const TweenBody& t) {
    int loops = t.loops < 0 ? 1 : t.loops;
    return static_cast<double>(t.delay) + t.LoopDuration() * loops;
}

void SequenceBody::Insert(double atTime, std::unique_ptr<TweenBody> child) {
    if (!child) return;
    if (atTime < 0) atTime = 0;
    if (child->endless()) {
        Log::Warning("Tween: бесконечный цикл внутри последовательности заменён одним повтором");
        child->loops = 1;
    }
    child->nested = true;
    child->playing = true;
    length_ = std::max(length_, atTime + Span(*child));
    lastStart_ = atTime;
    Item item;
    item.start = atTime;
    item.tween = std::move(child);
    items_.push_back(std::move(item));
}

// Leaves lastStart_ alone, since that tracks tweens only.
void SequenceBody::InsertCallback(double atTime, std::function<void()> fn) {
    if (atTime < 0) atTime = 0;
    length_ = std::max(length_, atTime);
    Item item;
    item.start = atTime;
    item.callback = std::move(fn);
    items_.push_back(std::move(item));
}

void SequenceBody::PrependInterval(double seconds) {
    if (seconds <= 0) return;
    for (auto& item : items_) item.start += seconds;
    length_ += seconds;
    lastStart_ += seconds;
}

void SequenceBody::Prepend(std::unique_ptr<TweenBody> child) {
    if (!child) return;
    // Shift first, or the new child would be moved too. Prepending 0.5 s to a child at 0 to 1 puts
    // that child at 0.5 to 1.5.
    PrependInterval(Span(*child));
    Insert(0, std::move(child));
}

void SequenceBody::ForEachChild(const std::function<void(TweenBody&)>& fn) const {
    for (auto& item : items_)
        if (item.tween) fn(*item.tween);
}

void SequenceBody::RenderAt(double s) {
    const bool forward = s >= lastS_;
    const int n = static_cast<int>(items_.size());
    for (int k = 0; k < n && !killed; ++k) {
        // Going backward the items run in reverse, so of two children sharing a target the
        // earlier-added one writes last.
        Item& item = items_[static_cast<size_t>(forward ? k : n - 1 - k)];
        if (item.callback) {
            // The range excludes lastS_ and includes s, so a callback on a frame boundary fires
            // once per forward pass.
            if (forward && firing_ && item.start > lastS_ && item.start <= s) Fire(item.callback, "AppendCallback");
            continue;
        }
        TweenBody& child = *item.tween;
        if (child.TargetDead()) continue;
        double local = s - item.start - child.delay;
        if (local < 0 && !child.captured()) continue;  // not reached yet: leave its target alone
        double clamped = std::clamp(local, 0.0, child.FullDuration());
        // A finished child stays clamped at its end; skipping it keeps it from overwriting later
        // changes to its target.
        if (item.touched && clamped == item.lastLocal) continue;
        item.touched = true;
        item.lastLocal = clamped;
        child.Goto(clamped, firing_);
    }
    lastS_ = s;
}

void SequenceBody::RewindChildren() {
    // Reverse order lets the first-added child restore a shared target last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || !it->tween->captured() || it->tween->TargetDead()) continue;
        it->tween->Rewind();
        it->lastLocal = 0;
    }
    lastS_ = -1;  // callbacks at time 0 fire again
}

void SequenceBody::OnRewind() {
    RewindChildren();
    lastLoop_ = -1;
}

void SequenceBody::Render(int64_t loopIndex, double loopTime) {
    const double len = length_;
    const bool yoyo = loopType == LoopType::Yoyo;
    if (lastLoop_ >= 0 && loopIndex != lastLoop_) {
        // Finish the loop we were in where it ends, then start over or turn around.
        bool wasBackward = yoyo && (lastLoop_ % 2) == 1;
        // With length 2, going from 1.9 in loop 0 to 0.1 in loop 1 renders 2, rewinds, then
        // renders 0.1. Yoyo renders 2, then 1.9 without rewinding.
        RenderAt(wasBackward ? 0.0 : len);
        if (!yoyo) RewindChildren();
    }
    lastLoop_ = loopIndex;
    double s = loopTime;
    if (yoyo && (loopIndex % 2) == 1) s = len - loopTime;
    // Linear is skipped rather than evaluated: the float round trip would blur child ends.
    const bool linear = ease.ease == Ease::Linear && !ease.curve;
    if (len > 0 && !linear) s = len * ease.Evaluate(static_cast<float>(s / len));
    RenderAt(s);
}

}  // namespace sky
