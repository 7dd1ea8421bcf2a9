/*
 * Runs a state machine whose transitions are driven by named, typed parameters. Building calls
 * fill the lists of parameters, states and transitions and mark the compiled tables stale;
 * LateUpdate rebuilds those tables when needed, advances the state time and any cross-fade, then
 * takes at most one transition. Play, CrossFade and taken transitions all go through Enter, which
 * keeps the outgoing state for blending and raises OnStateEntered. Reads and writes by name share
 * one lookup that checks the type and warns once per name.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Lives as long as the program, because the state name getters return references and need
// something to refer to when there is no state.
const std::string kNoState;

}  // namespace

// ---------------------------------------------------------------- building

void Animator::AddParameter(std::string name, AnimatorParameterType type, float f, int i, bool b) {
    // The first declaration wins: a repeated name keeps its original type and value. Unique names
    // are what let a cached index be checked by comparing the name alone.
    for (auto& p : parameters_) {
        if (p.name == name) {
            Log::Warning("Animator: параметр \"" + name + "\" уже объявлен");
            return;
        }
    }
    parameters_.push_back({std::move(name), type, f, i, b});
    // Existing indices stay right, but a condition or speed parameter that named nothing before
    // may now resolve.
    stale_ = true;
}

void Animator::AddBool(std::string name, bool value) {
    AddParameter(std::move(name), AnimatorParameterType::Bool, 0, 0, value);
}
void Animator::AddFloat(std::string name, float value) {
    AddParameter(std::move(name), AnimatorParameterType::Float, value, 0, false);
}
void Animator::AddInteger(std::string name, int value) {
    AddParameter(std::move(name), AnimatorParameterType::Int, 0, value, false);
}
void Animator::AddTrigger(std::string name) {
    AddParameter(std::move(name), AnimatorParameterType::Trigger, 0, 0, false);
}

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
    // Written as a negation so that NaN is caught too. Length is a divisor in Phase and
    // normalizedTime, so it must stay above zero.
    if (!(length > 0)) {
        Log::Warning("Animator: длина состояния \"" + name + "\" должна быть больше нуля, взята 1");
        length = 1;
    }
    states_.push_back(AnimatorState{std::move(name), length, loop, 1, {}});
    stale_ = true;
    if (current_ < 0) current_ = 0;  // the first state is where the machine begins
    // The reference lasts only until the next AddState, which may move the vector's storage.
    return states_.back();
}

AnimatorTransition& Animator::AddTransition(std::string from, std::string to) {
    transitions_.push_back(AnimatorTransition{});
    transitions_.back().from = std::move(from);
    transitions_.back().to = std::move(to);
    stale_ = true;
    return transitions_.back();
}

// An empty source name is what marks an any-state transition; Compile sorts by it.
AnimatorTransition& Animator::AddAnyStateTransition(std::string to) { return AddTransition({}, std::move(to)); }

// ---------------------------------------------------------------- parameters

void Animator::WarnOnce(std::string_view key, const std::string& line) const {
    // Parameters use their bare name as the key and states a "state:" prefix, so a parameter and a
    // state with the same name each get their warning. A missing and a mistyped use of one
    // parameter share a key, and only the first is logged.
    if (warned_.find(key) != warned_.end()) return;
    warned_.emplace(key);
    Log::Warning(line);
}

int Animator::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
    return FittingParameter(ParameterIndex(name), name, type);
}

const Animator::Parameter* Animator::FindParameter(const AnimatorParameterKey& key,
                                                   AnimatorParameterType type) const {
    const size_t at = static_cast<size_t>(key.index_);
    // The key may have been used last with another animator, so its index is trusted only if it is
    // in range and the name there matches. Otherwise a search finds the index and stores it in the
    // key; a failed search leaves the stored index alone.
    if (key.index_ < 0 || at >= parameters_.size() || parameters_[at].name != key.name) {
        const int index = ParameterIndex(key.name);
        if (index < 0) return FittingParameter(index, key.name, type);
        key.index_ = index;
    }
    return FittingParameter(key.index_, key.name, type);
}

const Animator::Parameter* Animator::FittingParameter(int index, std::string_view name,
                                                      AnimatorParameterType type) const {
    if (index >= 0) {
        const Parameter& p = parameters_[static_cast<size_t>(index)];
        // A Trigger may be read as a Bool, but not the other way round.
        bool fits = p.type == type || (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger);
        if (fits) return &p;
        WarnOnce(name, "Animator: параметр \"" + std::string(name) + "\" имеет тип " + TypeWord(p.type) + ", а не " +
                           TypeWord(type) + " (" + gameObject().name + ")");
        return nullptr;
    }
    WarnOnce(name, "Animator: параметр \"" + std::string(name) + "\" не найден (" + gameObject().name + ")");
    return nullptr;
}

std::string AnimatorParameterWrite::ValueText() const {
    switch (type) {
    case AnimatorParameterType::Bool: return boolValue ? "true" : "false";
    case AnimatorParameterType::Float: return text::Shortest(floatValue);
    case AnimatorParameterType::Int: return text::Integer(intValue);
    case AnimatorParameterType::Trigger: return boolValue ? "set" : "reset";
    }
    return {};
}

void Animator::Record(const Parameter& p) {
    if (!recordParameterWrites) return;
    // Dropping half at once keeps the cost of erasing rare: at the limit of 512, the oldest 256 go
    // and the new write makes 257. The floor of 2 makes sure that half is at least one entry, even
    // with a limit of 0 or 1.
    if (writes_.size() >= std::max<size_t>(2, maxRecordedWrites))
        writes_.erase(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(writes_.size() / 2));
    writes_.push_back({p.name, p.type, p.f, p.i, p.b, world().time.frameCount});
}

void Animator::SetBool(std::string_view name, bool value) {
    // The lookup also accepts a Trigger when asked for a Bool, which suits GetBool but not a
    // write, so the exact type is checked again here.
    if (auto* p = FindParameter(name, AnimatorParameterType::Bool); p && p->type == AnimatorParameterType::Bool) {
        p->b = value;
        Record(*p);
    } else if (p) {
        WarnOnce(name, "Animator: параметр \"" + std::string(name) + "\" имеет тип Trigger, а не Bool (" +
                           gameObject().name + ")");
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorParameterType::Bool);
    // A missing or mistyped parameter reads as false; the float and integer getters return 0 in
    // the same way.
    return p && p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Float)) {
        p->f = value;
        Record(*p);
    }
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}

bool Animator::GetBool(const AnimatorParameterKey& key) const {
    const Parameter* p = FindParameter(key, AnimatorParameterType::Bool);
    return p && p->b;
}

float Animator::GetFloat(const AnimatorParameterKey& key) const {
    const Parameter* p = FindParameter(key, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Int)) {
        p->i = value;
        Record(*p);
    }
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger)) {
        // Stays set across frames until a transition that tests it is taken or ResetTrigger is
        // called.
        p->b = true;
        Record(*p);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger)) {
        p->b = false;
        Record(*p);
    }
}

// Does not warn, so callers can probe for optional parameters without using up the one warning for
// that name.
bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    // The type must match exactly: a Trigger does not count as a Bool here, although GetBool would
    // read it.
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const Parameter& p) { return p.name == name && p.type == type; });
}

// ---------------------------------------------------------------- playback

int Animator::FindState(std::string_view name) const {
    // If two states share a name, the first one added is found, and the rest cannot be reached by
    // name.
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

const std::string& Animator::previousStateName() const {
    return previous_ >= 0 ? states_[static_cast<size_t>(previous_)].name : kNoState;
}

float Animator::Phase(int state, double time) const {
    if (state < 0) return 0;
    const AnimatorState& s = states_[static_cast<size_t>(state)];
    // After 5 seconds in a state 2 seconds long this is 2.5: a looping state gives phase 0.5, a
    // non-looping one holds at 1.
    double n = time / s.length;
    if (!s.loop) return static_cast<float>(std::clamp(n, 0.0, 1.0));
    return static_cast<float>(n - std::floor(n));
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    // Not wrapped or clamped at the top, even for a non-looping state, so an exit time above 1 can
    // wait for several cycles.
    return static_cast<float>(stateTime_ / states_[static_cast<size_t>(current_)].length);
}

float Animator::cyclePhase() const { return Phase(current_, stateTime_); }
float Animator::previousCyclePhase() const { return Phase(previous_, previousTime_); }

float Animator::transitionWeight() const {
    // No fade counts as fully blended, which also avoids dividing by zero. With 0.1 left of a 0.4
    // second fade the weight is 0.75.
    if (fadeLeft_ <= 0 || fadeLength_ <= 0) return 1;
    return 1 - fadeLeft_ / fadeLength_;
}

void Animator::Enter(int state, float normalizedTime, float fade) {
    // The outgoing state and its time must be saved before they are overwritten; the cross-fade
    // keeps advancing them.
    previous_ = current_;
    previousTime_ = stateTime_;
    current_ = state;
    const AnimatorState& s = states_[static_cast<size_t>(state)];
    // Turns cycles into seconds: 0.25 of a 2 second state starts at 0.5. Negative starts become 0.
    stateTime_ = std::max(0.0f, normalizedTime) * s.length;
    fadeLength_ = fade > 0 ? fade : 0;
    fadeLeft_ = fadeLength_;
    // Raised last, so listeners already see the new state, its time and its fade.
    OnStateEntered.Invoke(s.name);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int i = FindState(state);
    if (i < 0) {
        WarnOnce(std::string("state:") + std::string(state),
                 "Animator: состояние \"" + std::string(state) + "\" не найдено (" + gameObject().name + ")");
        return;
    }
    // Keeps a later Start from replacing this state with the entry state.
    played_ = true;
    Enter(i, normalizedTime, 0);
}

void Animator::CrossFade(std::string_view state, float duration) {
    int i = FindState(state);
    if (i < 0) {
        WarnOnce(std::string("state:") + std::string(state),
                 "Animator: состояние \"" + std::string(state) + "\" не найдено (" + gameObject().name + ")");
        return;
    }
    played_ = true;
    Enter(i, 0, duration);
}

// Resolves names to indices for LateUpdate. The per-state tables are resized to match states_, and
// the transition tables are rebuilt from empty, so compiled_ lines up with transitions_ index for
// index.
void Animator::Compile() {
    firstOfName_.resize(states_.size());
    stateSpeedParameters_.resize(states_.size());
    for (size_t i = 0; i < states_.size(); ++i) {
        firstOfName_[i] = FindState(states_[i].name);
        const std::string& k = states_[i].speedParameter;
        // A name that is not declared also gives -1; StateSpeed tells the two cases apart by
        // looking at the name.
        stateSpeedParameters_[i] = k.empty() ? -1 : ParameterIndex(k);
    }
    compiled_.clear();
    conditionParameters_.clear();
    anyStateTransitions_.clear();
    stateTransitions_.assign(states_.size(), {});
    for (size_t n = 0; n < transitions_.size(); ++n) {
        const AnimatorTransition& t = transitions_[n];
        const int from = t.from.empty() ? -1 : FindState(t.from);
        // The start offset is taken before this transition's conditions are appended. Transitions
        // with 2, 0 and 3 conditions therefore start at 0, 2 and 2 in the flat list.
        compiled_.push_back({from, FindState(t.to), conditionParameters_.size()});
        for (auto& c : t.conditions) conditionParameters_.push_back(ParameterIndex(c.parameter));
        // The source name is tested rather than the index, since an unknown source also has index
        // -1 and must not act as an any-state transition.
        if (t.from.empty()) anyStateTransitions_.push_back(n);
        else if (from >= 0) stateTransitions_[static_cast<size_t>(from)].push_back(n);
    }
    stale_ = false;
}

bool Animator::Holds(const AnimatorCondition& c, int parameter) const {
    // An unresolved parameter makes the condition false, even for IfNot and NotEqual.
    const Parameter* p = parameter >= 0 ? &parameters_[static_cast<size_t>(parameter)] : nullptr;
    if (!p) {
        WarnOnce(c.parameter, "Animator: параметр \"" + c.parameter + "\" не найден (" + gameObject().name + ")");
        return false;
    }
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (c.mode) {
    case M::If:
    // Both modes accept either type; IfNot below accepts a Bool only, so an unset Trigger does not
    // satisfy it.
    case M::Trigger: return (p->type == T::Bool || p->type == T::Trigger) && p->b;
    case M::IfNot: return p->type == T::Bool && !p->b;
    case M::Greater:
        if (p->type == T::Float) return p->f > c.threshold;
        // The integer is compared as a float, which is exact only up to about 16.7 million in
        // size.
        return p->type == T::Int && static_cast<float>(p->i) > c.threshold;
    case M::Less:
        if (p->type == T::Float) return p->f < c.threshold;
        return p->type == T::Int && static_cast<float>(p->i) < c.threshold;
    // The threshold is a float, so it is rounded to the nearest integer first: 2.9999 matches 3.
    case M::Equals: return p->type == T::Int && p->i == static_cast<int>(std::lround(c.threshold));
    case M::NotEqual: return p->type == T::Int && p->i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

bool Animator::Ready(const AnimatorTransition& t, const int* parameters) const {
    // With neither conditions nor an exit time a transition would fire every frame.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    // The small margin absorbs rounding in the accumulated time, so 0.9999995 already satisfies an
    // exit time of 1.
    if (t.hasExitTime && normalizedTime() + 1e-6f < t.exitTime) return false;
    // All conditions must hold; parameters runs parallel to them, one index each.
    for (size_t k = 0; k < t.conditions.size(); ++k)
        if (!Holds(t.conditions[k], parameters[k])) return false;
    return true;
}

void Animator::Take(const AnimatorTransition& t, int to, const int* parameters) {
    // Triggers are cleared before Enter raises its event, so a trigger that a listener sets again
    // is not wiped by this transition.
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        if (parameters[k] < 0) continue;
        Parameter& p = parameters_[static_cast<size_t>(parameters[k])];
        if (p.type == AnimatorParameterType::Trigger) p.b = false;  // used up
    }
    Enter(to, 0, t.duration);
}

float Animator::StateSpeed(int state) const {
    if (state < 0) return 0;
    const AnimatorState& s = states_[static_cast<size_t>(state)];
    float k = s.speed;
    if (!s.speedParameter.empty()) {
        // While the tables are stale they may be too short for a newly added state, so the name is
        // searched instead.
        const Parameter* p = stale_ ? FindParameter(s.speedParameter, AnimatorParameterType::Float)
                                    : FittingParameter(stateSpeedParameters_[static_cast<size_t>(state)],
                                                       s.speedParameter, AnimatorParameterType::Float);
        // The parameter scales the state's own speed: 1.5 with a parameter of 2 gives 3. A missing
        // or mistyped one counts as 1, so the state keeps moving.
        k *= p ? p->f : 1.0f;
    }
    return k;
}

void Animator::Start() {
    // With no entry name, the first state added stays current.
    if (played_ || entryState.empty()) return;
    if (int i = FindState(entryState); i >= 0) {
        // Set directly rather than through Enter, so no event is raised and there is no previous
        // state to fade from.
        current_ = i;
        stateTime_ = 0;
    } else {
        Log::Warning("Animator: начальное состояние \"" + entryState + "\" не найдено (" + gameObject().name + ")");
    }
}

void Animator::LateUpdate() {
    if (current_ < 0) return;
    // Must come before StateSpeed and the transition lists, which index the compiled tables.
    if (stale_) Compile();
    const double dt = world().time.deltaTime * speed;
    // A negative speed plays backwards and stops at 0.
    stateTime_ = std::max(0.0, stateTime_ + dt * StateSpeed(current_));
    if (fadeLeft_ > 0) {
        // The outgoing state keeps moving at its own speed while it is blended out.
        previousTime_ = std::max(0.0, previousTime_ + dt * StateSpeed(previous_));
        // The fade ignores the states' speeds and uses the size of the step, so it also finishes
        // when playing backwards. At animator speed 0 it stands still.
        fadeLeft_ -= static_cast<float>(std::fabs(dt));
        // Triggers set meanwhile stay set. On the frame the fade ends, transitions are tested
        // straight away.
        if (fadeLeft_ > 0) return;  // a cross-fade finishes before the next transition
        fadeLeft_ = 0;
    }
    // Any-state transitions win over the current state's own.
    const int own = firstOfName_[static_cast<size_t>(current_)];
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        if (!anyState && own < 0) break;
        const std::vector<size_t>& list = anyState ? anyStateTransitions_ : stateTransitions_[static_cast<size_t>(own)];
        for (const size_t n : list) {
            const AnimatorTransition& t = transitions_[n];
            const CompiledTransition& ct = compiled_[n];
            int to = ct.to;
            // An unknown target only rules out this transition; later ones in the list are still
            // tried.
            if (to < 0) {
                WarnOnce(std::string("state:") + t.to,
                         "Animator: состояние \"" + t.to + "\" не найдено (" + gameObject().name + ")");
                continue;
            }
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target again and again.
            if (anyState && to == current_ && !t.canTransitionToSelf) continue;
            const int* parameters = conditionParameters_.data() + ct.firstCondition;
            if (!Ready(t, parameters)) continue;
            Take(t, to, parameters);
            // The first ready transition in the order added wins, and stopping here limits the
            // machine to one per frame.
            return;
        }
    }
}

void Animator::Inspect(PropertyVisitor& v) {
    v("state", currentStateName());
    v("normalizedTime", normalizedTime());
    v("speed", speed);
    // Each parameter is passed on under its own name with the one field its type uses; a Trigger
    // appears as a bool.
    for (auto& p : parameters_) {
        switch (p.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger: v(p.name, p.b); break;
        case AnimatorParameterType::Float: v(p.name, p.f); break;
        case AnimatorParameterType::Int: v(p.name, p.i); break;
        }
    }
}

}  // namespace sky
