#include "player/TouchField.h"

#include "platform/core/Inspect.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace sky {

Vec2 TouchField::PointerPosition() const {
    const Input* input = world().GetSystem<Input>();
    if (!input) return PointerOld;
    // Fingers are looked up by their id: the touch list reorders as other fingers
    // come and go, so an id is no index into it.
    for (const Touch& t : input->touches())
        if (t.fingerId == PointerId) return t.position;
    return input->MousePosition();
}

void TouchField::Update() {
    if (!Pressed) {
        TouchDist = Vec2(0);
        return;
    }
    const Vec2 p = PointerPosition();
    TouchDist = p - PointerOld;
    PointerOld = p;
}

void TouchField::OnPointerDown(PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void TouchField::OnPointerUp(PointerEvent&) { Pressed = false; }

void TouchField::OnDisable() {
    Pressed = false;
    TouchDist = Vec2(0);
}

void TouchField::Inspect(PropertyVisitor& v) {
    v("Pressed", Pressed);
    v("PointerId", PointerId);
    v("TouchDist", Vec3(TouchDist, 0));
}

}  // namespace sky
