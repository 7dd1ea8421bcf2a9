/*
 * Buffers key, mouse, wheel, text and touch input as it arrives and turns it into one fixed state
 * per frame for the queries. The feeding methods write to the ButtonTracks, the pending and live
 * members and liveTouches_. BeginFrame first lets the source feed, then moves the buffered data
 * into what the queries return, so input fed after the frame start shows in the next frame. Game
 * queries read a ButtonTrack through its Shown methods, while the Raw ones read its plain fields.
 * A mouse can drive a touch and a touch can drive mouse button 0; the second path writes the mouse
 * state directly so the two do not loop.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {

namespace {

// The two keys on a side are interchangeable: holding both counts once.
struct AxisBinding {
    std::string_view name;
    std::string_view negative[2];
    std::string_view positive[2];
};
constexpr AxisBinding kKeyAxes[] = {
    {"Horizontal", {"a", "left"}, {"d", "right"}},
    {"Vertical", {"s", "down"}, {"w", "up"}},
};

// Empty key slots are skipped by the button queries. mouseButton indexes mouseButtons_ there
// without a range check, so a new entry must stay below kMouseButtonCount.
struct ButtonBinding {
    std::string_view name;
    std::string_view keys[2];
    int mouseButton;  // -1: none
};
constexpr ButtonBinding kButtons[] = {
    {"Jump", {"space", ""}, -1},
    {"Submit", {"return", "keypad enter"}, -1},
    {"Cancel", {"escape", ""}, -1},
    {"Fire1", {"left ctrl", ""}, 0},
};

// The match is case-sensitive, unlike key names. The pointer refers to the constant table and
// stays valid.
const ButtonBinding* FindButtonBinding(std::string_view name) {
    for (const auto& b : kButtons)
        if (b.name == name) return &b;
    return nullptr;
}

// Lets FindKey skip building a lowered copy when the name is already in lower case.
bool HasUpper(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Changes ASCII letters only; other bytes, such as those of multi-byte UTF-8 characters, pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

Input::Input() = default;
Input::~Input() = default;

// ---------------------------------------------------------------- reading

const ButtonTrack* Input::FindKey(std::string_view name) const {
    // Stored names are lower case because KeyTrack lowers them on insertion. StringHash is
    // transparent, so a name without capitals is looked up straight from the view, with no
    // temporary string.
    auto it = HasUpper(name) ? keys_.find(Lower(name)) : keys_.find(name);
    // A key that has not been fed yet has no entry, and the callers treat null as idle.
    return it == keys_.end() ? nullptr : &it->second;
}

bool Input::Key(std::string_view name) const {
    const ButtonTrack* k = FindKey(name);
    return k && k->ShownHeld();
}
bool Input::KeyDown(std::string_view name) const {
    const ButtonTrack* k = FindKey(name);
    return k && k->ShownDown();
}
bool Input::KeyUp(std::string_view name) const {
    const ButtonTrack* k = FindKey(name);
    return k && k->ShownUp();
}
bool Input::AnyKey() const { return anyKey_; }
bool Input::AnyKeyDown() const { return anyKeyDown_; }

bool Input::MouseButtonValid(int button) const {
    if (button >= 0 && button < static_cast<int>(mouseButtons_.size())) return true;
    // The prefix keeps mouse buttons, axes and named buttons apart in warned_, so an axis and a
    // button of the same name each get their own warning.
    WarnOnce("mouse|" + std::to_string(button), "Input: нет кнопки мыши с номером " + std::to_string(button));
    return false;
}
bool Input::MouseButton(int button) const {
    return MouseButtonValid(button) && mouseButtons_[button].ShownHeld();
}
bool Input::MouseButtonDown(int button) const {
    return MouseButtonValid(button) && mouseButtons_[button].ShownDown();
}
bool Input::MouseButtonUp(int button) const {
    return MouseButtonValid(button) && mouseButtons_[button].ShownUp();
}
bool Input::RawMouseButton(int button) const {
    return MouseButtonValid(button) && mouseButtons_[button].held;
}
bool Input::RawMouseButtonDown(int button) const {
    return MouseButtonValid(button) && mouseButtons_[button].down;
}
bool Input::RawMouseButtonUp(int button) const {
    return MouseButtonValid(button) && mouseButtons_[button].up;
}

void Input::ClaimMouseButton(int button) {
    if (MouseButtonValid(button)) mouseButtons_[button].Claim();
}

// Looks the key up without inserting it, so claiming a key that was never fed does nothing.
void Input::ClaimKey(std::string_view name) {
    auto it = keys_.find(Lower(name));
    if (it != keys_.end()) it->second.Claim();
}

// Opposite sides cancel out: with "a" and "d" both held, v goes 0, -1, 0. With "a" and "left" both
// held it is -1, not -2.
float Input::AxisRaw(std::string_view name) const {
    for (const auto& a : kKeyAxes) {
        if (a.name != name) continue;
        float v = 0;
        if (Key(a.negative[0]) || Key(a.negative[1])) v -= 1;
        if (Key(a.positive[0]) || Key(a.positive[1])) v += 1;
        return v;
    }
    if (name == "Mouse X") return mouseDelta_.x * mouseSensitivity;
    if (name == "Mouse Y") return mouseDelta_.y * mouseSensitivity;
    // Goes through MouseScrollDelta rather than wheel_, so a claimed wheel reads zero here too.
    if (name == "Mouse ScrollWheel") return MouseScrollDelta().y * scrollSensitivity;
    WarnOnce("axis|" + std::string(name), "Input: ось '" + std::string(name) + "' не настроена");
    return 0;
}

bool Input::Button(std::string_view name) const {
    const ButtonBinding* b = FindButtonBinding(name);
    if (!b) {
        WarnOnce("button|" + std::string(name), "Input: кнопка '" + std::string(name) + "' не настроена");
        return false;
    }
    for (auto k : b->keys)
        if (!k.empty() && Key(k)) return true;
    return b->mouseButton >= 0 && mouseButtons_[b->mouseButton].ShownHeld();
}

// Several inputs share one name, so a second one pressed while the first is held is not a new
// press. With left ctrl held since earlier frames, pressing mouse 0 sets anyDown, but ctrl sets
// heldBefore, and "Fire1" reports false.
bool Input::ButtonDown(std::string_view name) const {
    const ButtonBinding* b = FindButtonBinding(name);
    if (!b) {
        WarnOnce("button|" + std::string(name), "Input: кнопка '" + std::string(name) + "' не настроена");
        return false;
    }
    // Down only when the binding as a whole went from released to held.
    bool anyDown = false, heldBefore = false;
    for (auto k : b->keys) {
        if (k.empty()) continue;
        if (const ButtonTrack* t = FindKey(k)) {
            anyDown |= t->ShownDown();
            // Held without a down edge this frame means the press began in an earlier frame.
            heldBefore |= t->ShownHeld() && !t->ShownDown();
        }
    }
    if (b->mouseButton >= 0) {
        const ButtonTrack& m = mouseButtons_[b->mouseButton];
        anyDown |= m.ShownDown();
        heldBefore |= m.ShownHeld() && !m.ShownDown();
    }
    return anyDown && !heldBefore;
}

// The mirror of ButtonDown: some input of the binding was released and none is held any more.
// Letting go of left ctrl while mouse 0 stays held gives false for "Fire1"; releasing mouse 0
// later gives true.
bool Input::ButtonUp(std::string_view name) const {
    const ButtonBinding* b = FindButtonBinding(name);
    if (!b) {
        WarnOnce("button|" + std::string(name), "Input: кнопка '" + std::string(name) + "' не настроена");
        return false;
    }
    bool anyUp = false;
    for (auto k : b->keys)
        if (!k.empty()) {
            if (const ButtonTrack* t = FindKey(k)) anyUp |= t->ShownUp();
        }
    if (b->mouseButton >= 0) anyUp |= mouseButtons_[b->mouseButton].ShownUp();
    return anyUp && !Button(name);
}

// The index counts into this frame's touches_ and is not a finger id. A bad index is logged on
// each call, not once as with unknown names.
Touch Input::TouchAt(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Warning("Input: касания с индексом " + std::to_string(index) + " нет (касаний: " +
                     std::to_string(TouchCount()) + ")");
        return {};
    }
    return touches_[index];
}

void Input::WarnOnce(const std::string& key, const std::string& line) const {
    // Game code asks every frame; one line per unknown name is enough.
    if (!warned_.insert(key).second) return;
    Log::Warning(line);
}

// ---------------------------------------------------------------- statics

Input* Input::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<Input>() : nullptr;
}
bool Input::GetKey(std::string_view name) { auto* i = Current(); return i && i->Key(name); }
bool Input::GetKeyDown(std::string_view name) { auto* i = Current(); return i && i->KeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { auto* i = Current(); return i && i->KeyUp(name); }
bool Input::anyKey() { auto* i = Current(); return i && i->AnyKey(); }
bool Input::anyKeyDown() { auto* i = Current(); return i && i->AnyKeyDown(); }
bool Input::GetMouseButton(int b) { auto* i = Current(); return i && i->MouseButton(b); }
bool Input::GetMouseButtonDown(int b) { auto* i = Current(); return i && i->MouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { auto* i = Current(); return i && i->MouseButtonUp(b); }
Vec2 Input::mousePosition() { auto* i = Current(); return i ? i->MousePosition() : Vec2(0); }
Vec2 Input::mouseDelta() { auto* i = Current(); return i ? i->MouseDelta() : Vec2(0); }
Vec2 Input::mouseScrollDelta() { auto* i = Current(); return i ? i->MouseScrollDelta() : Vec2(0); }
float Input::GetAxis(std::string_view name) { auto* i = Current(); return i ? i->Axis(name) : 0.0f; }
float Input::GetAxisRaw(std::string_view name) { auto* i = Current(); return i ? i->AxisRaw(name) : 0.0f; }
bool Input::GetButton(std::string_view name) { auto* i = Current(); return i && i->Button(name); }
bool Input::GetButtonDown(std::string_view name) { auto* i = Current(); return i && i->ButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { auto* i = Current(); return i && i->ButtonUp(name); }
int Input::touchCount() { auto* i = Current(); return i ? i->TouchCount() : 0; }
Touch Input::GetTouch(int index) {
    auto* i = Current();
    // No Input gives a default touch silently, whereas a bad index goes through TouchAt and is
    // logged.
    if (!i) return {};
    return i->TouchAt(index);
}
std::string Input::inputString() { auto* i = Current(); return i ? i->InputString() : std::string(); }
bool Input::mousePresent() { auto* i = Current(); return i && i->MousePresent(); }
bool Input::touchSupported() { auto* i = Current(); return i && i->TouchSupported(); }

// ---------------------------------------------------------------- feeding

ButtonTrack& Input::KeyTrack(std::string_view name) {
    std::string key = Lower(name);
    return keys_[key];
}

void Input::SetKey(std::string_view name, bool held) {
    if (name.empty()) {
        Log::Warning("Input: пустое имя клавиши пропущено");
        return;
    }
    KeyTrack(name).Feed(held);
}

// Both changes land between the same two frames, so it is up to ButtonTrack to keep the press
// visible for a frame instead of dropping it.
void Input::PressKey(std::string_view name) {
    if (name.empty()) {
        Log::Warning("Input: пустое имя клавиши пропущено");
        return;
    }
    ButtonTrack& k = KeyTrack(name);
    k.Feed(true);
    k.Feed(false);
}

// Only the left button stands for a finger; without a mouse, the other buttons still feed their
// own tracks.
bool Input::MouseActsAsTouch(int button) const { return !mousePresent_ && button == 0; }

void Input::SetMouseButton(int button, bool held) {
    if (!MouseButtonValid(button)) return;
    if (MouseActsAsTouch(button)) {
        // The live touch itself records whether the button is down. A repeated press or a stray
        // release is therefore ignored here, before BeginTouch or EndTouch would log a warning
        // about it.
        const bool touching = FindLiveTouch(kMouseTouchId) != nullptr;
        // Mouse button 0 is not fed here. It still follows through SimulatedMouseFromTouch if
        // simulation is on and no other finger is driving the mouse.
        if (held && !touching) BeginTouch(kMouseTouchId, liveMouse_);
        else if (!held && touching) EndTouch(kMouseTouchId, liveMouse_);
        return;
    }
    mouseButtons_[button].Feed(held);
}

// On the touch path this is a tap that begins and ends before the next frame; BeginFrame spreads
// it over two frames.
void Input::PressMouseButton(int button) {
    if (!MouseButtonValid(button)) return;
    if (MouseActsAsTouch(button)) {
        SetMouseButton(button, true);
        SetMouseButton(button, false);
        return;
    }
    mouseButtons_[button].Feed(true);
    mouseButtons_[button].Feed(false);
}

// Differences add up between frames: from x = 0, moves to 10 and then 4 add 10 and -6, leaving a
// delta of 4.
void Input::FeedMousePosition(Vec2 position) {
    pendingMouseDelta_ += position - liveMouse_;
    liveMouse_ = position;
}

void Input::SetMousePosition(Vec2 position) {
    FeedMousePosition(position);
    // MoveTouch may feed the same position to the mouse again. liveMouse_ already holds it by
    // then, so the second difference is zero and the motion is not counted twice.
    if (!mousePresent_ && FindLiveTouch(kMouseTouchId)) MoveTouch(kMouseTouchId, position);
}

void Input::MoveMouse(Vec2 delta) { SetMousePosition(liveMouse_ + delta); }

void Input::AddWheel(Vec2 notches) { pendingWheel_ += notches; }

void Input::TypeText(std::string_view utf8) { pendingText_.append(utf8); }

// Ended touches stay in the list until their end has been shown, so a finger that lifts and lands
// again between frames has two entries; this finds the one still down. The pointer goes stale once
// liveTouches_ grows or is erased from.
Input::LiveTouch* Input::FindLiveTouch(int fingerId) {
    for (auto it = liveTouches_.rbegin(); it != liveTouches_.rend(); ++it)
        if (it->fingerId == fingerId && !it->ended) return &*it;
    return nullptr;
}

// change: +1 began, 0 moved, -1 ended
void Input::SimulatedMouseFromTouch(int fingerId, const Vec2& position, int change) {
    if (!simulateMouseWithTouches) return;
    if (change > 0 && simulatedFinger_ < 0) simulatedFinger_ = fingerId;
    if (fingerId != simulatedFinger_) return;
    // Straight to the mouse's state: the public feeders would turn it back into a touch.
    FeedMousePosition(position);
    if (change > 0) mouseButtons_[0].Feed(true);
    if (change < 0) {
        mouseButtons_[0].Feed(false);
        simulatedFinger_ = -1;
    }
}

// Moves made before the next frame overwrite position, so Began is shown at the latest position,
// not necessarily the one given here.
void Input::BeginTouch(int fingerId, Vec2 position) {
    if (FindLiveTouch(fingerId)) {
        Log::Warning("Input: палец " + std::to_string(fingerId) + " уже касается экрана, считаю движением");
        MoveTouch(fingerId, position);
        return;
    }
    LiveTouch t;
    t.fingerId = fingerId;
    t.position = position;
    t.lastShownPosition = position;
    liveTouches_.push_back(t);
    SimulatedMouseFromTouch(fingerId, position, +1);
}

void Input::MoveTouch(int fingerId, Vec2 position) {
    LiveTouch* t = FindLiveTouch(fingerId);
    if (!t) {
        Log::Warning("Input: палец " + std::to_string(fingerId) + " не касается экрана, движение пропущено");
        return;
    }
    t->position = position;
    SimulatedMouseFromTouch(fingerId, position, 0);
}

// Shared end of EndTouch and CancelTouch; a null position keeps the last known one. The entry is
// marked rather than removed, because BeginFrame still has to show its final phase.
void Input::FinishTouch(int fingerId, const Vec2* position, bool canceled) {
    LiveTouch* t = FindLiveTouch(fingerId);
    if (!t) {
        Log::Warning("Input: палец " + std::to_string(fingerId) + " не касается экрана, отпускание пропущено");
        return;
    }
    if (position) t->position = *position;
    t->ended = true;
    t->canceled = canceled;
    // A canceled finger releases the simulated mouse button just as a lifted one does.
    SimulatedMouseFromTouch(fingerId, t->position, -1);
}

void Input::EndTouch(int fingerId) { FinishTouch(fingerId, nullptr, false); }
void Input::EndTouch(int fingerId, Vec2 position) { FinishTouch(fingerId, &position, false); }
void Input::CancelTouch(int fingerId) { FinishTouch(fingerId, nullptr, true); }

// Fingers still down are marked canceled and go through the usual frame steps, so game code sees
// Canceled. Those already lifted keep their Ended phase. Pending text, wheel and mouse motion are
// left alone.
void Input::ReleaseAll() {
    for (auto& [name, k] : keys_) k.ReleaseNow();
    for (auto& m : mouseButtons_) m.ReleaseNow();
    for (auto& t : liveTouches_) {
        if (t.ended) continue;
        t.ended = true;
        t.canceled = true;
    }
    // Button 0 was released above with the others, so no finger may go on driving it.
    simulatedFinger_ = -1;
}

// ---------------------------------------------------------------- the frame

double Input::Now() const { return world ? world->time.unscaledTime : localTime_; }

// Without a world there is no frame number to compare, so each call starts a new frame.
// lastWorldFrame_ starts at -1, which lets world frame 0 through.
void Input::EnsureFrame() {
    if (!world) {
        BeginFrame();
        return;
    }
    if (world->time.frameCount == lastWorldFrame_) return;
    // Stored before BeginFrame, so a source that calls EnsureFrame from its Feed returns at once
    // instead of recursing.
    lastWorldFrame_ = world->time.frameCount;
    BeginFrame();
}

// The order matters: the source feeds first so its input counts in this frame, then the buttons
// take their new state, then the buffers are moved and the touches rebuilt.
void Input::BeginFrame() {
    ++frames_;
    // Stands in for the world clock, which Now would otherwise use, at a fixed 60 frames per
    // second.
    if (!world) localTime_ += 1.0 / 60.0;
    // Keep the source alive through its own Feed, which may replace it.
    if (auto src = source_) src->Feed(*this);

    anyKey_ = anyKeyDown_ = false;
    for (auto& [name, k] : keys_) {
        // FrameStart has to come before held and down are read, as it brings the track to this
        // frame.
        k.FrameStart();
        anyKey_ |= k.held;
        anyKeyDown_ |= k.down;
    }
    for (auto& m : mouseButtons_) {
        m.FrameStart();
        anyKey_ |= m.held;
        anyKeyDown_ |= m.down;
    }

    mousePosition_ = liveMouse_;
    mouseDelta_ = pendingMouseDelta_;
    // Cleared once handed over, so the same motion is not reported in two frames.
    pendingMouseDelta_ = Vec2(0);
    wheel_ = pendingWheel_;
    pendingWheel_ = Vec2(0);
    // A wheel claim lasts for one frame only.
    scrollClaimed_ = false;
    // After the swap pendingText_ holds last frame's text, which the next line drops. Swapping
    // reuses both buffers instead of copying.
    inputString_.swap(pendingText_);
    pendingText_.clear();

    // A finger whose end was shown last frame is gone now.
    liveTouches_.erase(std::remove_if(liveTouches_.begin(), liveTouches_.end(),
                                      [](const LiveTouch& t) { return t.endShown; }),
                       liveTouches_.end());
    const double now = Now();
    // Rebuilt from scratch, so a reference obtained from touches() shows different contents after
    // this.
    touches_.clear();
    // For a tap that begins and ends before frame 5, frame 5 shows Began, frame 6 shows Ended and
    // sets endShown, and frame 7 erases the entry above before building the list.
    for (auto& t : liveTouches_) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        if (!t.shownBegan) {
            // Began is always shown, even for a tap that also ended before this frame;
            // its end then shows next frame.
            t.shownBegan = true;
            out.phase = TouchPhase::Began;
            out.deltaPosition = Vec2(0);
            out.deltaTime = 0;
        } else {
            // Measured from what was last shown, not from the last event: a finger shown at x =
            // 100 that moves to 110 and then 130 reports 30. An end that also moved carries its
            // last delta.
            out.deltaPosition = t.position - t.lastShownPosition;
            out.deltaTime = static_cast<float>(now - t.lastShownTime);
            if (t.ended) {
                out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                t.endShown = true;
            } else {
                out.phase = out.deltaPosition != Vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        // Must follow the delta computation, since it sets the starting point for the next frame's
        // deltas.
        t.lastShownPosition = t.position;
        t.lastShownTime = now;
        touches_.push_back(out);
    }
}

}  // namespace sky
