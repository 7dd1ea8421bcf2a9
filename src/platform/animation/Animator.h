#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Animator;

// A parameter name read every frame. It keeps the index it was last found at, and an
// animator holding that name there (names are unique, never removed) answers with one
// comparison instead of a search; machines built alike share one key.
struct AnimatorParameterKey {
    explicit AnimatorParameterKey(std::string parameter) : name(std::move(parameter)) {}
    std::string name;

private:
    friend class Animator;
    mutable int index_ = -1;
};

// Named parameters and a small state machine. Game code writes parameters; the
// machine moves in LateUpdate, after every Update of the frame has written, so a
// trigger set in Update is seen the same frame. The app poses its procedural
// characters from the current state, its normalized time and the parameters.
//
// Writing or reading a parameter that was not declared (or has another type) logs
// one warning per name and does nothing.
class Animator : public Component {
public:
    float speed = 1;
    std::string entryState;  // empty: the first state added
    // Writes are kept for tests and the inspector; past the limit the older half goes.
    bool recordParameterWrites = true;
    size_t maxRecordedWrites = 512;

    // ---- building (the references returned are for chaining in the same statement)
    void AddBool(std::string name, bool value = false);
    void AddFloat(std::string name, float value = 0);
    void AddInteger(std::string name, int value = 0);
    void AddTrigger(std::string name);
    AnimatorState& AddState(std::string name, float length = 1, bool loop = true);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    // ---- parameters
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // triggers read as set or not
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    // The same reads by a kept key (same warnings for a missing or mistyped name).
    bool GetBool(const AnimatorParameterKey& key) const;
    float GetFloat(const AnimatorParameterKey& key) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // ---- playback
    void Play(std::string_view state, float normalizedTime = 0);
    void CrossFade(std::string_view state, float duration);
    bool HasState(std::string_view state) const;
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Cycles played in the current state (2.5: twice through and half again).
    float normalizedTime() const;
    // Where in its cycle the pose is, 0..1: wraps when looping, holds at 1 when not.
    float cyclePhase() const;
    bool IsInTransition() const { return fadeLeft_ > 0; }
    const std::string& previousStateName() const;
    float previousCyclePhase() const;
    float transitionWeight() const;  // 0 at the start of a cross-fade, 1 once done
    const std::vector<AnimatorState>& states() const { return states_; }

    const std::vector<AnimatorParameterWrite>& parameterWrites() const { return writes_; }
    void ClearParameterWrites() { writes_.clear(); }

    Event<const std::string&> OnStateEntered;

    void Start() override;
    void LateUpdate() override;
    void Inspect(PropertyVisitor& v) override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    const Parameter* FindParameter(std::string_view name, AnimatorParameterType type) const;
    Parameter* FindParameter(std::string_view name, AnimatorParameterType type) {
        return const_cast<Parameter*>(static_cast<const Animator*>(this)->FindParameter(name, type));
    }
    void AddParameter(std::string name, AnimatorParameterType type, float f, int i, bool b);
    void WarnOnce(std::string_view key, const std::string& line) const;
    void Record(const Parameter& p);
    int FindState(std::string_view name) const;
    void Enter(int state, float normalizedTime, float fade);
    float StateSpeed(int state) const;
    float Phase(int state, double time) const;
    int ParameterIndex(std::string_view name) const;
    const Parameter* FindParameter(const AnimatorParameterKey& key, AnimatorParameterType type) const;
    const Parameter* FittingParameter(int index, std::string_view name, AnimatorParameterType type) const;
    void Compile();
    bool Holds(const AnimatorCondition& c, int parameter) const;
    bool Ready(const AnimatorTransition& t, const int* parameters) const;
    void Take(const AnimatorTransition& t, int to, const int* parameters);

    std::vector<Parameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimatorParameterWrite> writes_;
    mutable std::set<std::string, std::less<>> warned_;
    int current_ = -1;
    int previous_ = -1;
    double stateTime_ = 0;     // seconds into the current state, speed applied
    double previousTime_ = 0;
    float fadeLeft_ = 0;
    float fadeLength_ = 0;
    bool played_ = false;  // Play/CrossFade called: the entry state no longer applies

    // The machine's names resolved to indices once, so a frame compares no strings;
    // any Add* marks it stale (the references Add* returns are for the same statement).
    struct CompiledTransition {
        int from = -1;  // -1 with a name that is no state: never the current one
        int to = -1;
        size_t firstCondition = 0;  // into conditionParameters_
    };
    std::vector<int> firstOfName_;  // per state, the first state of its name
    std::vector<CompiledTransition> compiled_;
    // Indices into transitions_, in their order: the any-state ones, and per state (by the
    // first state of its name) its own, so a frame looks only at those that could fire.
    std::vector<size_t> anyStateTransitions_;
    std::vector<std::vector<size_t>> stateTransitions_;
    std::vector<int> conditionParameters_;  // parameter index per condition, -1: none
    std::vector<int> stateSpeedParameters_;  // per state, -1: none named
    bool stale_ = true;
};

}  // namespace sky
