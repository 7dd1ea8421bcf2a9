#pragma once
#include <string>

#include "platform/core/Math.h"

namespace sky {

class GameObject;
class InputDriver;
class World;

// The autoplayer's motor skills, all through its hands (InputDriver): walk towards a
// point as a desktop player does (turn the camera with the right mouse button held,
// hold W, Shift to run), jump, stop, click a UI element at its centre. With `touch`
// as a phone player does instead: a thumb on the on-screen stick pushed towards the
// point, the other thumb dragging the camera round on the free screen, taps on the
// JUMP button and on buttons.
class Pilot {
public:
    // Degrees of camera yaw one pixel of mouse motion turns (the input's mouse
    // sensitivity times the desktop turn sensitivity, as the game ships).
    float degreesPerPixel = 2;
    // Turns faster than this many pixels a frame look like no human's.
    float maxPixelsPerFrame = 24;
    // Walk only while the target is this close to straight ahead, in degrees.
    float walkCone = 70;
    // Touches only (a phone's world: the stick, the JUMP button, the drag area).
    bool touch = false;
    // Degrees of camera yaw one pixel of a drag turns on a phone, as the game ships.
    float touchDegreesPerPixel = 0.16f;
    // The stick is pushed this share of the way to its rim.
    float stickPush = 0.9f;

    explicit Pilot(InputDriver& input) : input_(input) {}

    // Turns towards the point and walks (runs) when it is roughly ahead; the horizontal
    // distance left in metres.
    float Steer(World& world, const Vec3& target, bool run);
    // Lets go of the movement keys and the look button.
    void Halt();
    void Jump();
    // A left click at the centre of the UI element; false when there is none on screen.
    bool Click(World& world, const std::string& path);

    // One finger each: the stick's thumb, the camera's thumb, taps.
    static constexpr int kStickFinger = 1;
    static constexpr int kLookFinger = 2;
    static constexpr int kTapFinger = 3;

private:
    // A screen point with no UI under it, where a look drag is the camera's (on a
    // phone: where only the drag area is).
    Vec2 FreeSpot(World& world) const;
    float SteerByTouch(World& world, float error, float distance);
    void Look(World& world, float error);
    void TapAt(Vec2 screen);
    static bool ScreenCorners(GameObject& g, Vec2 (&corners)[4]);

    Vec2 lookAt_{0};

    InputDriver& input_;
};

}  // namespace sky
