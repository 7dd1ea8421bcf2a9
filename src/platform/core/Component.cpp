#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!destroyed_) world().SetComponentEnabled(this, value);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyed_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !owner_->activeInHierarchy()) {
        // Like the engines this game was tuned on: an inactive object cannot run routines.
        return {};
    }
    return world().routines().Start(std::move(routine), this);
}
void Component::StopRoutine(RoutineHandle& handle) {
    world().routines().Stop(handle);
    handle = {};
}
void Component::StopAllRoutines() { world().routines().StopOwnedBy(this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return world().routines().IsRunning(handle); }

InvokeToken Component::Invoke(std::function<void()> fn, double delay) {
    return world().Invoke(std::move(fn), delay, this);
}
InvokeToken Component::InvokeRepeating(std::function<void()> fn, double delay, double rate) {
    return world().Invoke(std::move(fn), delay, this, rate);
}
void Component::CancelInvoke(InvokeToken& token) { world().CancelInvoke(token); }
void Component::CancelAllInvokes() { world().CancelInvokesOf(this); }
bool Component::IsInvoking(InvokeToken token) const { return world().IsInvoking(token); }

}  // namespace sky
