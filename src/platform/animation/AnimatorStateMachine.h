#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

enum class AnimatorConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
    Trigger,   // trigger set (consumed when the transition is taken)
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

// One state of the machine: a clip-like stretch of time that the app poses from.
struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one cycle at speed 1
    bool loop = true;
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies speed; empty: none
};

// From one state (or any state, when `from` is empty) to another once every
// condition holds and, with an exit time, the source has played that far
// (normalized: 1 is one full cycle). Setters chain from Animator::AddTransition.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;                // cross-fade, seconds
    bool canTransitionToSelf = false;  // any-state transitions only

    using Mode = AnimatorConditionMode;
    AnimatorTransition& WhenTrue(std::string parameter) { return Add(Mode::If, std::move(parameter), 0); }
    AnimatorTransition& WhenFalse(std::string parameter) { return Add(Mode::IfNot, std::move(parameter), 0); }
    AnimatorTransition& WhenTrigger(std::string parameter) { return Add(Mode::Trigger, std::move(parameter), 0); }
    AnimatorTransition& WhenGreater(std::string parameter, float v) {
        return Add(Mode::Greater, std::move(parameter), v);
    }
    AnimatorTransition& WhenLess(std::string parameter, float v) { return Add(Mode::Less, std::move(parameter), v); }
    AnimatorTransition& WhenEquals(std::string parameter, int v) {
        return Add(Mode::Equals, std::move(parameter), static_cast<float>(v));
    }
    AnimatorTransition& WhenNotEqual(std::string parameter, int v) {
        return Add(Mode::NotEqual, std::move(parameter), static_cast<float>(v));
    }
    AnimatorTransition& WithExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& WithDuration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& Add(AnimatorConditionMode mode, std::string parameter, float threshold) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

// One parameter write, as an Animator records it (tests read these). The value is
// kept raw and turned into text only when asked, so recording costs no formatting.
struct AnimatorParameterWrite {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools; for triggers true is a set, false a reset
    int64_t frame = 0;

    // "true"/"false", the shortest float text ("2.5"), the integer, "set"/"reset".
    std::string ValueText() const;
};

}  // namespace sky
