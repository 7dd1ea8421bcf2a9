/*
 * Plays back a queue of input actions, each stamped with the frame at which it is due. The
 * building methods append steps at cursor_, and Wait moves that cursor on; longer gestures are put
 * together from the simple ones. Input calls Feed at the start of each of its frames, which runs
 * the due steps and advances frame_, the script's own clock.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace sky {

// With cursor_ at 3 and frame_ at 10, the next step is stamped 10.
int64_t ScriptedInput::Cursor() {
    // A script that sat idle resumes at the next frame, not in the past.
    cursor_ = std::max(cursor_, frame_);
    return cursor_;
}

ScriptedInput& ScriptedInput::Do(Step step) {
    steps_.push_back({Cursor(), std::move(step)});
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // Catches up first, so the wait counts from now on an idle script. A negative count waits zero
    // frames.
    Cursor();
    cursor_ += std::max(0, frames);
    return *this;
}

ScriptedInput& ScriptedInput::KeyDown(std::string key) {
    return Do([key](Input& in) { in.HoldKey(key); });
}
ScriptedInput& ScriptedInput::KeyUp(std::string key) {
    return Do([key](Input& in) { in.ReleaseKey(key); });
}
// One step does both press and release, so the cursor does not move, unlike with the touch Tap.
ScriptedInput& ScriptedInput::Tap(std::string key) {
    return Do([key](Input& in) { in.PressKey(key); });
}
ScriptedInput& ScriptedInput::Hold(std::string key, int frames) {
    KeyDown(key);
    Wait(frames);
    return KeyUp(key);
}

ScriptedInput& ScriptedInput::MouseTo(Vec2 position) {
    return Do([position](Input& in) { in.SetMousePosition(position); });
}
ScriptedInput& ScriptedInput::MouseDown(int button) {
    return Do([button](Input& in) { in.HoldMouseButton(button); });
}
ScriptedInput& ScriptedInput::MouseUp(int button) {
    return Do([button](Input& in) { in.ReleaseMouseButton(button); });
}
ScriptedInput& ScriptedInput::Click(Vec2 position, int button) {
    // The position goes first because a mouse acting as a finger begins its touch where the mouse
    // is.
    MouseTo(position);
    MouseDown(button);
    Wait(1);
    return MouseUp(button);
}
ScriptedInput& ScriptedInput::MouseDrag(Vec2 from, Vec2 to, int frames, int button) {
    MouseTo(from);
    MouseDown(button);
    // From x = 0 to 100 in 4 frames, the moves reach 25, 50, 75 and 100 on frames 1 to 4, and the
    // release comes on frame 5. With frames at 0 or below the loop is skipped, so nothing divides
    // by zero.
    for (int i = 1; i <= frames; ++i) {
        Wait(1);
        MouseTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    Wait(1);
    return MouseUp(button);
}
ScriptedInput& ScriptedInput::Wheel(Vec2 notches) {
    return Do([notches](Input& in) { in.AddWheel(notches); });
}

ScriptedInput& ScriptedInput::TouchBegin(int id, Vec2 position) {
    return Do([id, position](Input& in) { in.BeginTouch(id, position); });
}
ScriptedInput& ScriptedInput::TouchMove(int id, Vec2 position) {
    return Do([id, position](Input& in) { in.MoveTouch(id, position); });
}
ScriptedInput& ScriptedInput::TouchEnd(int id) {
    return Do([id](Input& in) { in.EndTouch(id); });
}
ScriptedInput& ScriptedInput::TouchCancel(int id) {
    return Do([id](Input& in) { in.CancelTouch(id); });
}
ScriptedInput& ScriptedInput::Tap(int id, Vec2 position) {
    TouchBegin(id, position);
    Wait(1);
    return TouchEnd(id);
}
ScriptedInput& ScriptedInput::Swipe(int id, Vec2 from, Vec2 to, int frames) {
    TouchBegin(id, from);
    for (int i = 1; i <= frames; ++i) {
        Wait(1);
        TouchMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    Wait(1);
    return TouchEnd(id);
}

ScriptedInput& ScriptedInput::Type(std::string utf8) {
    return Do([utf8](Input& in) { in.TypeText(utf8); });
}

// Dropped steps do not run, so a key whose release was still queued stays held in the Input.
void ScriptedInput::Clear() {
    steps_.clear();
    next_ = 0;
    cursor_ = frame_;
}

void ScriptedInput::Feed(Input& input) {
    // Steps are queued in time order, since the cursor never goes back.
    while (next_ < steps_.size() && steps_[next_].at <= frame_) {
        // Moved out before the call because a step may queue more steps and make steps_
        // reallocate.
        Step step = std::move(steps_[next_].step);
        ++next_;
        step(input);
    }
    // Frees finished steps, so a long-lived script does not keep growing.
    if (next_ == steps_.size() && next_ > 0) {
        steps_.clear();
        next_ = 0;
    }
    ++frame_;
}

}  // namespace sky
