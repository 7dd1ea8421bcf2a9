#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {

class GameObject;

// Pointer ids: -1 is the left mouse button, touches use their finger id (0, 1, ...).
constexpr int kMousePointerId = -1;

// What a pointer handler is told. Positions are screen pixels, origin bottom-left.
struct PointerEvent {
    int pointerId = kMousePointerId;
    Vec2 position{0};
    Vec2 delta{0};          // screen pixels since the previous frame
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};    // wheel notches (scroll events only)
    bool dragging = false;
    bool eligibleForClick = false;
    bool canceled = false;  // the touch was cancelled: an up without a click
    Ref<GameObject> pressObject;  // the object that got the down
    Ref<GameObject> hitObject;    // the topmost raycast target under the pointer now
};

}  // namespace sky
