#pragma once
#include <string>

#include "platform/core/Math.h"

namespace sky {

class InputDriver;
class World;

// The autoplayer's motor skills, all through its hands (InputDriver): walk towards a
// point as a desktop player does (turn the camera with the right mouse button held,
// hold W, Shift to run), jump, stop, click a UI element at its centre.
class Pilot {
public:
    // Degrees of camera yaw one pixel of mouse motion turns (the input's mouse
    // sensitivity times the desktop turn sensitivity, as the game ships).
    float degreesPerPixel = 2;
    // Turns faster than this many pixels a frame look like no human's.
    float maxPixelsPerFrame = 24;
    // Walk only while the target is this close to straight ahead, in degrees.
    float walkCone = 70;

    explicit Pilot(InputDriver& input) : input_(input) {}

    // Turns towards the point and walks (runs) when it is roughly ahead; the horizontal
    // distance left in metres.
    float Steer(World& world, const Vec3& target, bool run);
    // Lets go of the movement keys and the look button.
    void Halt();
    void Jump();
    // A left click at the centre of the UI element; false when there is none on screen.
    bool Click(World& world, const std::string& path);

private:
    // A screen point with no UI under it, where a look drag is the camera's.
    Vec2 FreeSpot(World& world) const;

    InputDriver& input_;
};

}  // namespace sky
