#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandlers.h"

namespace sky {

// The screen area whose drags turn the camera. Needs a raycast-target graphic on
// its object to receive pointers. TouchDist is the pressing pointer's motion during
// the last frame, in screen pixels.
class TouchField : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    Vec2 TouchDist{0};
    Vec2 PointerOld{0};
    int PointerId = 0;
    bool Pressed = false;

    void Update() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    // A hidden field never hears its pointer come up, so hiding it lets go.
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Vec2 PointerPosition() const;
};

}  // namespace sky
