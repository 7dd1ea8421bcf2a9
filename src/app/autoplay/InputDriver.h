#pragma once
#include <functional>
#include <string>
#include <map>
#include <set>
#include <vector>

#include "app/autoplay/InputEvent.h"

namespace sky {

class AutoplayHost;

// The autoplayer's hands: every key, button, pointer move and touch goes through
// here to the world's Input, and every one is told to the listener (the recorder)
// with the frame it is fed before. It remembers what it holds, so asking for what is
// already so feeds nothing and records nothing.
class InputDriver {
public:
    explicit InputDriver(AutoplayHost& host) : host_(host) {}

    // Called with each event as it is fed.
    std::function<void(const InputEvent&)> onEvent;
    // The autoplay frame events are stamped with: frames stepped so far.
    int64_t frame = 0;

    void Key(const std::string& name, bool held);
    void Press(const std::string& name);
    void MouseButton(int button, bool held);
    void Click(int button = 0);
    void MouseTo(Vec2 position);
    void MouseMove(Vec2 delta);
    void Wheel(Vec2 notches);
    // A finger down, moved (to a screen point) and up; a move of a finger not down
    // feeds nothing, and so does an end.
    void TouchBegin(int finger, Vec2 position);
    void TouchMove(int finger, Vec2 position);
    void TouchEnd(int finger);
    // A finger down now and up at the start of the next frame (a tap on a button).
    void Tap(int finger, Vec2 position);
    bool IsTouching(int finger) const { return touches_.count(finger) != 0; }
    // Lifts the fingers of last frame's taps; the session calls it before the policy acts.
    void BeginFrame();
    bool IsHeld(const std::string& key) const { return keys_.count(key) != 0; }
    bool IsMouseHeld(int button) const { return mouse_.count(button) != 0; }
    // Lets go of everything held (keys, buttons, fingers).
    void ReleaseAll();
    // A new world has no keys down: forget what was held in the old one.
    void ForgetHeld();
    // Feeds one event, as recorded (a replay) or as made here.
    void Feed(const InputEvent& event);

private:
    // An event of this kind at the current frame.
    InputEvent Stamped(InputEvent::Kind kind) const;
    AutoplayHost& host_;
    std::set<std::string> keys_;
    std::set<int> mouse_;
    std::map<int, Vec2> touches_;
    std::vector<int> tapsToLift_;
    Vec2 pointer_{-1, -1};
};

}  // namespace sky
