/*
 * Input requests become InputEvents that all pass through Feed, which updates the held state,
 * applies the event to the current world's Input and then tells the listener. The named methods
 * stamp an event with the current frame, and those for lasting states first compare with what is
 * held. Replayed events enter at Feed directly, so they keep the same state up to date. BeginFrame
 * must run once per frame, or taps stay down.
 */
#include "app/autoplay/InputDriver.h"

#include <vector>

#include "app/autoplay/AutoplayHost.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace sky {

// Does no filtering of its own: a recorded event is applied even if it repeats what is already
// held.
void InputDriver::Feed(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key) {
        if (e.held) keys_.insert(e.key);
        else keys_.erase(e.key);
    } else if (e.kind == InputEvent::Kind::MouseButton) {
        if (e.held) mouse_.insert(e.id);
        else mouse_.erase(e.id);
    } else if (e.kind == InputEvent::Kind::MouseTo) {
        pointer_ = e.point;
    } else if (e.kind == InputEvent::Kind::TouchBegin || e.kind == InputEvent::Kind::TouchMove) {
        touches_[e.id] = e.point;
    } else if (e.kind == InputEvent::Kind::TouchEnd) {
        touches_.erase(e.id);
    }
    // The world is asked for anew with each event, because a relaunch replaces it. Without an
    // Input the event is still tracked and still reaches the listener.
    if (Input* in = host_.world().GetSystem<Input>()) e.ApplyTo(*in);
    if (onEvent) onEvent(e);
}

InputEvent InputDriver::Stamped(InputEvent::Kind kind) const {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

void InputDriver::Key(const std::string& name, bool held) {
    if (IsHeld(name) == held) return;
    InputEvent e = Stamped(InputEvent::Kind::Key);
    e.key = name;
    e.held = held;
    Feed(e);
}

void InputDriver::Press(const std::string& name) {
    InputEvent e = Stamped(InputEvent::Kind::Press);
    e.key = name;
    Feed(e);
}

void InputDriver::MouseButton(int button, bool held) {
    if (IsMouseHeld(button) == held) return;
    InputEvent e = Stamped(InputEvent::Kind::MouseButton);
    e.id = button;
    e.held = held;
    Feed(e);
}

void InputDriver::Click(int button) {
    InputEvent e = Stamped(InputEvent::Kind::MouseClick);
    e.id = button;
    Feed(e);
}

void InputDriver::MouseTo(Vec2 position) {
    if (position == pointer_) return;
    InputEvent e = Stamped(InputEvent::Kind::MouseTo);
    e.point = position;
    Feed(e);
}

void InputDriver::MouseMove(Vec2 delta) {
    InputEvent e = Stamped(InputEvent::Kind::MouseMove);
    e.point = delta;
    Feed(e);
}

void InputDriver::Wheel(Vec2 notches) {
    InputEvent e = Stamped(InputEvent::Kind::Wheel);
    e.point = notches;
    Feed(e);
}

void InputDriver::TouchBegin(int finger, Vec2 position) {
    // A finger already down is lifted first, so the new touch starts with its own begin and the
    // old one gets its end.
    if (IsTouching(finger)) TouchEnd(finger);
    InputEvent e = Stamped(InputEvent::Kind::TouchBegin);
    e.id = finger;
    e.point = position;
    Feed(e);
}

void InputDriver::TouchMove(int finger, Vec2 position) {
    auto it = touches_.find(finger);
    if (it == touches_.end() || it->second == position) return;
    InputEvent e = Stamped(InputEvent::Kind::TouchMove);
    e.id = finger;
    e.point = position;
    Feed(e);
}

void InputDriver::TouchEnd(int finger) {
    if (!IsTouching(finger)) return;
    InputEvent e = Stamped(InputEvent::Kind::TouchEnd);
    e.id = finger;
    Feed(e);
}

void InputDriver::Tap(int finger, Vec2 position) {
    TouchBegin(finger, position);
    tapsToLift_.push_back(finger);
}

void InputDriver::BeginFrame() {
    std::vector<int> lift;
    // The swap empties the queue before lifting. A finger that was lifted earlier by hand is
    // skipped by TouchEnd.
    lift.swap(tapsToLift_);
    for (int finger : lift) TouchEnd(finger);
}

void InputDriver::ReleaseAll() {
    // Works on copies: Key, MouseButton and TouchEnd erase from these containers through Feed,
    // which would break a loop running over them directly.
    const std::vector<std::string> keys(keys_.begin(), keys_.end());
    for (const std::string& k : keys) Key(k, false);
    const std::vector<int> buttons(mouse_.begin(), mouse_.end());
    for (int b : buttons) MouseButton(b, false);
    std::vector<int> fingers;
    for (const auto& t : touches_) fingers.push_back(t.first);
    for (int f : fingers) TouchEnd(f);
    tapsToLift_.clear();
}

void InputDriver::ForgetHeld() {
    keys_.clear();
    mouse_.clear();
    touches_.clear();
    tapsToLift_.clear();
    // Back to the starting value, so the first MouseTo in the new world is fed even if it repeats
    // the old position.
    pointer_ = Vec2(-1, -1);
}

}  // namespace sky
