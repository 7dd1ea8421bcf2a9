/*
 * Connects a component to its object and world. Routines and delayed calls are started in the
 * World with this component passed as their owner, which is how the stop-all and cancel-all calls
 * name what to end. The component itself holds just its flags and back pointers.
 */
#include "platform/core/Component.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {

Component::~Component() = default;

void Component::ReportUpdateFailure(const Component& c, const char* what) {
    if (what) Log::Error(std::string(c.TypeName()) + ": исключение в обновлении: " + what);
    else Log::Error(std::string(c.TypeName()) + ": исключение в обновлении");
}

// owner_ is null until GameObject::Attach sets it, so neither accessor can be used in a
// component's constructor.
Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the world is told, so code run from that call already sees the new state.
    enabled_ = value;
    if (!destroyed_) world().SetComponentEnabled(this, value);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyed_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ is not checked, so a disabled component on an active object can still start
    // routines.
    if (destroyed_ || !owner_->activeInHierarchy()) {
        // Like the engines this game was tuned on: an inactive object cannot run routines.
        return {};
    }
    return world().routines().Start(std::move(routine), this);
}
void Component::StopRoutine(RoutineHandle& handle) {
    world().routines().Stop(handle);
    // Clears the caller's copy so it no longer names the stopped routine.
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

// A component with a float or two of its own must stay within one 64-byte pool block.
static_assert(sizeof(void*) != 8 || sizeof(sky::Component) <= 48, "Component grew past 48 bytes");
