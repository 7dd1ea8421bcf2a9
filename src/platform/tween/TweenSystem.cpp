/*
 * Owns a world's tweens, advances them once per tween stage and frees them after they are killed.
 * Top-level bodies live in active_, or in pending_ when added while updating_ is above zero, and
 * index_ maps ids, nested ones included, to raw pointers. Work that can fire callbacks holds a
 * Busy; when the outermost one ends, Sweep drops killed bodies and then moves pending_ into
 * active_.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/SequenceBody.h"

namespace sky {
namespace {
struct Registry {
    std::vector<TweenSystem*> systems;
    uint32_t nextSerial = 1;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}
}  // namespace

TweenSystem::TweenSystem() : serial_(TheRegistry().nextSerial++) { TheRegistry().systems.push_back(this); }

TweenSystem::~TweenSystem() {
    auto& v = TheRegistry().systems;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Serials start at 1, so 0 means no system. A handle that outlives its system gets null, since the
// destructor took the system off the list.
TweenSystem* TweenSystem::FromSerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (TweenSystem* s : TheRegistry().systems)
        if (s->serial_ == serial) return s;
    return nullptr;
}

void TweenSystem::Index(TweenBody& body) {
    index_[body.id] = &body;
    if (body.IsSequence()) static_cast<SequenceBody&>(body).ForEachChild([this](TweenBody& c) { Index(c); });
}

void TweenSystem::Unindex(TweenBody& body) {
    index_.erase(body.id);
    if (body.IsSequence()) static_cast<SequenceBody&>(body).ForEachChild([this](TweenBody& c) { Unindex(c); });
}

TweenHandle TweenSystem::Add(std::unique_ptr<TweenBody> body) {
    if (!body) return {};
    // The id must be set before Index, which uses it as the key.
    body->id = nextId_++;
    Index(*body);
    uint64_t id = body->id;
    (updating_ > 0 ? pending_ : active_).push_back(std::move(body));
    return TweenHandle(serial_, id);
}

TweenBody* TweenSystem::Find(uint64_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

std::unique_ptr<TweenBody> TweenSystem::TakeForSequence(uint64_t id) {
    for (auto* list : {&active_, &pending_}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if ((*it)->id != id) continue;
            TweenBody& b = **it;
            if (b.killed || b.captured() || b.delayElapsed() > 0) return nullptr;
            std::unique_ptr<TweenBody> out = std::move(*it);
            // A reverse iterator's base() is one past its element: for the last of 3 tweens
            // it.base() is index 3 and next(it).base() is 2, the element itself. The index_ entry
            // stays, so the id is still found.
            list->erase(std::next(it).base());
            return out;
        }
    }
    return nullptr;
}

void TweenSystem::MarkKilled(TweenBody& body, bool silent) {
    if (body.killed) return;
    // Set before on-kill fires, so a callback that kills this body again returns at the check
    // above.
    body.killed = true;
    body.playing = false;
    if (!silent) TweenBody::Fire(body.onKill, "OnKill");
    if (body.IsSequence())
        static_cast<SequenceBody&>(body).ForEachChild([&](TweenBody& c) { MarkKilled(c, silent || c.TargetDead()); });
}

void TweenSystem::Complete(TweenBody& body) {
    if (body.killed || body.nested) return;
    Busy busy(*this);
    if (body.TargetDead()) {
        MarkKilled(body, true);
        return;
    }
    if (!body.completed()) body.FinishNow();
    if (body.autoKill) MarkKilled(body, false);
    else body.playing = false;
}

// Outside any other Busy the sweep runs as this returns and frees the body, so callers must not
// touch the reference afterwards.
void TweenSystem::Kill(TweenBody& body, bool complete) {
    if (body.killed || body.nested) return;
    Busy busy(*this);
    if (body.TargetDead()) {
        MarkKilled(body, true);
        return;
    }
    if (complete && !body.completed()) body.FinishNow();
    MarkKilled(body, false);
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    Busy busy(*this);
    for (auto* list : {&active_, &pending_}) {
        // size() is read on each pass because callbacks may add tweens; those land in pending_,
        // and one with this target is killed and counted too.
        for (size_t i = 0; i < list->size(); ++i) {
            TweenBody& b = *(*list)[i];
            if (b.killed || !b.hasTarget || b.target.Get() != target) continue;
            Kill(b, complete);
            ++count;
        }
    }
    return count;
}

int TweenSystem::KillAll(bool complete) {
    int count = 0;
    Busy busy(*this);
    for (auto* list : {&active_, &pending_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            TweenBody& b = *(*list)[i];
            if (b.killed) continue;
            Kill(b, complete);
            ++count;
        }
    }
    return count;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (auto* list : {&active_, &pending_})
        for (auto& b : *list)
            if (Alive(*b) && b->hasTarget && b->target.Get() == target) return true;
    return false;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& b : *list)
            if (Alive(*b)) ++n;
    return n;
}

void TweenSystem::OnTweenStage() {
    if (!world) return;
    const double scaled = world->time.deltaTime;
    const double real = world->time.unscaledDeltaTime;
    Busy busy(*this);
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenBody& b = *active_[i];
        if (b.killed) continue;
        if (b.TargetDead()) {
            MarkKilled(b, true);
            continue;
        }
        if (!b.playing) continue;
        // With a 0.02 s frame and a timeScale of 0.5 the tween advances 0.01 s. Callbacks may kill
        // it on the way, hence the killed check below.
        b.Advance((b.unscaled ? real : scaled) * b.timeScale);
        if (b.completed() && !b.killed) {
            if (b.autoKill) MarkKilled(b, false);
            else b.playing = false;
        }
    }
}

void TweenSystem::Sweep() {
    if (updating_ > 0) return;
    auto dead = [this](std::unique_ptr<TweenBody>& b) {
        if (!b->killed) return false;
        // Unindex walks a sequence's children, so it must run before the body is freed.
        Unindex(*b);
        return true;
    };
    active_.erase(std::remove_if(active_.begin(), active_.end(), dead), active_.end());
    // A tween killed while pending moves over still marked and is freed by the next sweep.
    for (auto& b : pending_) active_.push_back(std::move(b));
    pending_.clear();
}

void TweenSystem::OnSceneUnloading() {
    Busy busy(*this);
    // Silent kills fire no callbacks, so nothing adds to the lists during these range loops.
    for (auto* list : {&active_, &pending_})
        for (auto& b : *list)
            if (!b->hasTarget) MarkKilled(*b, true);
}

}  // namespace sky
