#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/ButtonTrack.h"
#include "platform/input/InputSource.h"
#include "platform/input/Touch.h"

namespace sky {

// Keyboard, mouse and touch state of one world, fed by the app from SDL events or
// by scripts, read by game code.
//
// Conventions:
// - Keys are named by SDL's key names in lower case: "w", "space", "left shift",
//   "escape", "f1", "up", "1", "return", "backspace". Queries are case-insensitive.
// - Mouse buttons: 0 left, 1 right, 2 middle (3 and 4 are the side buttons).
// - Positions are screen pixels with the origin at the BOTTOM-LEFT corner and y up.
//   The feeder flips SDL's top-left coordinates: y = windowHeight - sdlY.
// - Everything fed between two frames is turned into this frame's state at frame
//   start: "down"/"up" hold for exactly one frame, deltas are the sums since the
//   previous frame.
// - Axes are unsmoothed (Axis == AxisRaw): "Horizontal" (a/d, left/right) and
//   "Vertical" (s/w, down/up) are -1, 0 or 1; "Mouse X"/"Mouse Y" are the mouse
//   delta in pixels times mouseSensitivity (0.1 by default, so 10 px give 1);
//   "Mouse ScrollWheel" is the vertical wheel delta in notches times
//   scrollSensitivity (0.1 by default). Buttons: "Jump" (space), "Submit"
//   (return, keypad enter), "Cancel" (escape), "Fire1" (left ctrl, mouse 0).
// - InputString holds the text typed since the previous frame, with '\b' for
//   backspace and '\n' for return, as the feeder passes them to TypeText.
//
// Feeding from the app's event loop: key down/up -> SetKey(lower-cased key name);
// text input -> TypeText, plus "\b" for each backspace key down (repeats
// included) and "\n" for return; mouse motion -> SetMousePosition(x, height - y);
// wheel -> AddWheel; finger down/motion/up -> BeginTouch/MoveTouch/EndTouch with
// pixel positions flipped the same way, skipping the mouse events the platform
// synthesises from touches; focus lost -> ReleaseAll.
//
// Game code may use the static Get* accessors, which read the current world's
// Input; code holding a world uses the instance methods.
//
// Claims: the UI takes the presses that land on it (ClaimMouseButton, ClaimKey,
// ClaimScroll). A claimed button reads as idle to every query here (Key,
// MouseButton, Button, the wheel) until the frame after it is let go; the UI
// itself reads the Raw* state.
//
// Without a mouse (a phone: SetMousePresent(false)) a mouse fed anyway acts as a
// finger: the left button holds touch kMouseTouchId at the mouse position and
// its moves move that touch, so a desktop mouse and scripted clicks play a
// phone build as a finger would.
class Input : public WorldSystem {
public:
    Input();
    ~Input() override;

    static constexpr int kMouseButtonCount = 5;
    // The finger a mouse stands for on a device without one.
    static constexpr int kMouseTouchId = 1000;

    float mouseSensitivity = 0.1f;
    float scrollSensitivity = 0.1f;
    // The first finger also drives mouse button 0 and the mouse position, so
    // mouse-driven code keeps working on a touch screen.
    bool simulateMouseWithTouches = true;

    // ---- reading (this frame)
    bool Key(std::string_view name) const;
    bool KeyDown(std::string_view name) const;
    bool KeyUp(std::string_view name) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;
    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    Vec2 MousePosition() const { return mousePosition_; }
    Vec2 MouseDelta() const { return mouseDelta_; }
    Vec2 MouseScrollDelta() const { return scrollClaimed_ ? Vec2(0) : wheel_; }
    float Axis(std::string_view name) const { return AxisRaw(name); }
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Out of range gives a default touch and a warning.
    Touch TouchAt(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    const std::string& InputString() const { return inputString_; }
    bool MousePresent() const { return mousePresent_; }
    bool TouchSupported() const { return touchSupported_; }

    // ---- the UI's side: the state before claims, and the claims
    bool RawMouseButton(int button) const;
    bool RawMouseButtonDown(int button) const;
    bool RawMouseButtonUp(int button) const;
    Vec2 RawScrollDelta() const { return wheel_; }
    // Takes a press under way (held or down this frame) from the game; see Claims above.
    void ClaimMouseButton(int button);
    void ClaimKey(std::string_view name);
    // This frame's wheel reads zero to the game.
    void ClaimScroll() { scrollClaimed_ = true; }
    // Set by the app while a developer overlay drawn over the game (the inspector)
    // has the mouse; the app's feeder then keeps presses and the wheel from the game.
    void SetPointerOverOverlay(bool over) { pointerOverOverlay_ = over; }
    bool pointerOverOverlay() const { return pointerOverOverlay_; }

    // ---- static accessors over World::Current(); defaults when there is none
    static Input* Current();
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    static Vec2 mouseScrollDelta();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static int touchCount();
    static Touch GetTouch(int index);
    static std::string inputString();
    static bool mousePresent();
    static bool touchSupported();

    // ---- feeding (takes effect at the next frame start)
    void SetKey(std::string_view name, bool held);
    void HoldKey(std::string_view name) { SetKey(name, true); }
    void ReleaseKey(std::string_view name) { SetKey(name, false); }
    // Held for exactly one frame: down next frame, up the frame after.
    void PressKey(std::string_view name);
    void SetMouseButton(int button, bool held);
    void HoldMouseButton(int button) { SetMouseButton(button, true); }
    void ReleaseMouseButton(int button) { SetMouseButton(button, false); }
    void PressMouseButton(int button);
    // Absolute position; the difference to the previous one adds to the delta.
    void SetMousePosition(Vec2 position);
    // Relative motion (also moves the position).
    void MoveMouse(Vec2 delta);
    void AddWheel(Vec2 notches);
    void BeginTouch(int fingerId, Vec2 position);
    void MoveTouch(int fingerId, Vec2 position);
    void EndTouch(int fingerId);
    void EndTouch(int fingerId, Vec2 position);
    void CancelTouch(int fingerId);
    void TypeText(std::string_view utf8);
    void SetMousePresent(bool present) { mousePresent_ = present; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    // Lets go of every key, button and finger (the window lost focus).
    void ReleaseAll();
    // A source asked for input at every frame start, before the edges are computed.
    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // ---- the frame
    void OnFrameStart() override { EnsureFrame(); }
    // Computes this frame's state once per world frame; later calls in the same
    // frame do nothing. Systems that read input at frame start call it first, so
    // the order in which systems were installed does not matter.
    void EnsureFrame();
    // Computes a new frame's state unconditionally (for an Input without a world).
    void BeginFrame();
    int64_t frameCount() const { return frames_; }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct LiveTouch {
        int fingerId = 0;
        Vec2 position{0};
        Vec2 lastShownPosition{0};
        double lastShownTime = 0;
        bool shownBegan = false;
        bool ended = false;
        bool canceled = false;
        bool endShown = false;
    };

    const ButtonTrack* FindKey(std::string_view name) const;
    ButtonTrack& KeyTrack(std::string_view name);
    LiveTouch* FindLiveTouch(int fingerId);
    void FinishTouch(int fingerId, const Vec2* position, bool canceled);
    void SimulatedMouseFromTouch(int fingerId, const Vec2& position, int change);
    void FeedMousePosition(Vec2 position);
    bool MouseActsAsTouch(int button) const;
    bool MouseButtonValid(int button) const;
    void WarnOnce(const std::string& key, const std::string& line) const;
    double Now() const;

    std::unordered_map<std::string, ButtonTrack, StringHash, std::equal_to<>> keys_;
    std::array<ButtonTrack, kMouseButtonCount> mouseButtons_{};
    bool scrollClaimed_ = false;
    bool pointerOverOverlay_ = false;
    Vec2 liveMouse_{0};
    Vec2 pendingMouseDelta_{0};
    Vec2 pendingWheel_{0};
    std::string pendingText_;
    std::vector<LiveTouch> liveTouches_;
    int simulatedFinger_ = -1;

    Vec2 mousePosition_{0};
    Vec2 mouseDelta_{0};
    Vec2 wheel_{0};
    std::string inputString_;
    std::vector<Touch> touches_;
    bool anyKey_ = false;
    bool anyKeyDown_ = false;

    bool mousePresent_ = true;
    bool touchSupported_ = false;
    std::shared_ptr<InputSource> source_;
    int64_t frames_ = 0;
    int64_t lastWorldFrame_ = -1;
    double localTime_ = 0;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace sky
