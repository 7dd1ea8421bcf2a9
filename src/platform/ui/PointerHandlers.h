#pragma once
#include "platform/ui/PointerEvent.h"

namespace sky {

// Interfaces a component implements to receive pointer events from the UISystem.
// Each event goes to the first active, enabled component implementing it on the
// topmost raycast target under the pointer or on one of its parents.

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};

// Sent to the object that got the down, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};

// Sent when the pointer is released over the object that got the down.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent& e) = 0;
    virtual void OnEndDrag(PointerEvent&) {}
    // With the threshold a drag starts once the pointer has moved dragThreshold
    // pixels from where it went down, so a small wobble still clicks. Controls that
    // follow the finger at once (joystick, slider, touch area) turn it off.
    virtual bool UsesDragThreshold() const { return true; }
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& e) = 0;
};

}  // namespace sky
