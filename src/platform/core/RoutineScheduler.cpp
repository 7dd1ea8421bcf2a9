/*
 * Runs coroutines in steps tied to the stages of a frame. Start runs a routine up to its first
 * wait; each wait is stored in its RoutineState through SetWait, and the stage methods walk list_
 * and resume the routines for which Ready agrees. A finished or stopped routine leaves byId_ at
 * once, but its record and coroutine frame stay until Collect, which works only while running_ is
 * zero, so no frame is destroyed under running code.
 */
#include "platform/core/RoutineScheduler.h"

#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {

// Rethrows to tell std::exception from other types. The exception ends here: the coroutine goes on
// to its final suspend, Resume sees it as done, and routines waiting for it continue.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine: необработанное исключение: ") + e.what());
    } catch (...) {
        Log::Error("Routine: необработанное исключение");
    }
}

// Starts the child under the parent's owner, so both end with the same component. Returning false
// makes the parent continue without suspending.
bool Routine::ChildAwaiter::await_suspend(Handle h) {
    RoutineState* parent = h.promise().state;
    if (!parent) return false;
    RoutineScheduler& s = *parent->scheduler;
    RoutineHandle c = s.Start(std::move(child), parent->hasOwner ? parent->owner.Get() : nullptr);
    if (!s.IsRunning(c)) return false;  // finished synchronously: go straight on
    s.SetWait(*parent, {WaitKind::ForRoutine, 0, {}, c});
    return true;
}

namespace detail {
// Entry for code that holds just the coroutine handle. A routine that was not started has no
// state, and its request is dropped.
void SetWait(Routine::Handle h, WaitRequest request) {
    RoutineState* s = h.promise().state;
    if (s) s->scheduler->SetWait(*s, std::move(request));
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::SetWait(RoutineState& s, WaitRequest req) {
    const Time& t = world_.time;
    s.wait = std::move(req);
    // Both counters are stamped for every kind of wait, and Ready compares them with the current
    // ones. Deadlines become absolute: 0.5 scaled seconds requested at time 2.0 give target 2.5.
    s.setFrame = t.frameCount;
    s.setFixed = fixedCount_;
    if (s.wait.kind == WaitKind::ScaledSeconds) s.target = t.time + s.wait.seconds;
    if (s.wait.kind == WaitKind::RealSeconds) s.target = t.unscaledTime + s.wait.seconds;
}

RoutineHandle RoutineScheduler::Start(Routine r, Component* owner) {
    if (!r.valid()) return {};
    auto st = std::make_unique<RoutineState>();
    // Ids start at 1, which leaves 0 to mean "no routine" in a handle.
    st->id = ++nextId_;
    st->handle = r.Release();
    st->owner = Ref<Component>(owner);
    st->hasOwner = owner != nullptr;
    st->scheduler = this;
    // Must be set before the first resume, since awaiters find the scheduler through the promise.
    st->handle.promise().state = st.get();
    RoutineState* raw = st.get();
    byId_[raw->id] = raw;
    list_.push_back(std::move(st));
    // Runs synchronously up to its first wait, like any call.
    Resume(*raw);
    return {raw->id};
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.finished) return;
    // Cleared before resuming, so the old wait can't count again; a new one is set while the
    // routine runs.
    s.wait.kind = WaitKind::None;
    s.running = true;
    ++running_;
    s.handle.resume();
    --running_;
    s.running = false;
    // A routine that stopped itself is already marked finished although its handle is not done;
    // both cases go on to wake the waiters.
    if (s.handle.done()) s.finished = true;
    if (!s.finished) return;
    byId_.erase(s.id);
    // Whoever waits for this routine goes on in the same frame.
    for (size_t i = 0; i < list_.size(); ++i) {
        RoutineState& w = *list_[i];
        if (!w.finished && !w.running && w.wait.kind == WaitKind::ForRoutine && w.wait.target.id == s.id) Resume(w);
    }
}

// Marks the routine and leaves its frame to Collect, so a routine may stop itself. Those waiting
// for it continue at a later frame stage, when Ready finds the id gone.
void RoutineScheduler::Stop(RoutineHandle h) {
    auto it = byId_.find(h.id);
    if (it == byId_.end()) return;
    it->second->finished = true;
    byId_.erase(it);
    if (running_ == 0) Collect();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    bool any = false;
    for (auto& s : list_) {
        // Routines whose owner has already died are swept up as well.
        if (!s->finished && s->hasOwner && (s->owner.Get() == owner || !s->owner)) {
            s->finished = true;
            byId_.erase(s->id);
            any = true;
        }
    }
    if (any && running_ == 0) Collect();
}

void RoutineScheduler::StopAll() {
    for (auto& s : list_) s->finished = true;
    byId_.clear();
    if (running_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const { return h.id != 0 && byId_.count(h.id) != 0; }

bool RoutineScheduler::Ready(const RoutineState& s, WaitKind stage) const {
    const Time& t = world_.time;
    switch (s.wait.kind) {
        case WaitKind::None: return false;  // running, or never suspended
        case WaitKind::EndOfFrame: return stage == WaitKind::EndOfFrame;
        case WaitKind::FixedStep: return stage == WaitKind::FixedStep && fixedCount_ > s.setFixed;
        // A routine waiting for another may resume in the frame that one ended.
        case WaitKind::ForRoutine: return stage == WaitKind::NextFrame && !IsRunning(s.wait.target);
        default: break;
    }
    // Waits below need a later frame: one set in frame 10 is first tested in frame 11, even for
    // zero seconds.
    if (stage != WaitKind::NextFrame || t.frameCount <= s.setFrame) return false;
    switch (s.wait.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return t.time + kTimeEpsilon >= s.target;
        case WaitKind::RealSeconds: return t.unscaledTime + kTimeEpsilon >= s.target;
        case WaitKind::Until: return !s.wait.predicate || s.wait.predicate();
        default: return false;
    }
}

void RoutineScheduler::Run(WaitKind stage) {
    // Index loop: routines started while running are appended and checked too;
    // their own waits keep them from resuming in the frame they were set.
    ++running_;  // nothing is collected while the list is walked
    for (size_t i = 0; i < list_.size(); ++i) {
        RoutineState& s = *list_[i];
        if (s.finished || s.running) continue;
        if (s.hasOwner && !s.owner) {
            s.finished = true;
            byId_.erase(s.id);
            continue;
        }
        if (Ready(s, stage)) Resume(s);
    }
    --running_;
    Collect();
}

void RoutineScheduler::RunFrameStage() { Run(WaitKind::NextFrame); }
void RoutineScheduler::RunEndOfFrame() { Run(WaitKind::EndOfFrame); }
void RoutineScheduler::RunFixedStage() {
    // Counted before the walk: a wait set during step 5 stores 5 and is ready in step 6.
    ++fixedCount_;
    Run(WaitKind::FixedStep);
}

void RoutineScheduler::Collect() {
    if (running_ != 0) return;
    // Destroying a frame runs its locals' destructors, which may stop other
    // routines; take the finished ones out first.
    std::vector<std::unique_ptr<RoutineState>> dead;
    size_t w = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        if (list_[i]->finished) dead.push_back(std::move(list_[i]));
        else list_[w++] = std::move(list_[i]);
    }
    list_.resize(w);
    // A destructor here may enter Collect again; list_ is already compact, so that call takes just
    // the newly finished ones.
    for (auto& d : dead) {
        byId_.erase(d->id);
        if (d->handle) d->handle.destroy();
    }
}

}  // namespace sky
