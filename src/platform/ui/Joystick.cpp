/*
 * Turns the position of one owning pointer into a direction and moves the handle to match. A down
 * claims the stick and records the pointer id, which drags and ups must match, and Follow does the
 * conversion.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/ui/RectTransform.h"

namespace sky {

RectTransform* Joystick::area() const {
    if (RectTransform* b = background.Get()) return b;
    return GetComponent<RectTransform>();
}

void Joystick::Release() {
    held_ = false;
    input_ = Vec2(0);
    if (RectTransform* h = handle.Get()) h->anchoredPosition = Vec2(0);
}

void Joystick::OnPointerDown(PointerEvent& e) {
    if (held_) return;
    held_ = true;
    pointerId_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(PointerEvent& e) {
    if (held_ && e.pointerId == pointerId_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEvent& e) {
    if (held_ && e.pointerId == pointerId_) Release();
}

void Joystick::Follow(Vec2 screen) {
    RectTransform* bg = area();
    if (!bg) return;
    UIFrame f = bg->frame();
    Vec2 local;
    Vec2 half = f.rect.size() * 0.5f;
    if (!f.ToLocal(screen, local) || half.x <= 0 || half.y <= 0) return;
    Vec2 v = (local - f.rect.center()) / half;
    // The unused axis is dropped before the length is taken, so it neither defeats the dead zone
    // nor weakens the other: a horizontal stick at (0.6, 2) reads 0.6, not about 0.29.
    if (axes == JoystickAxes::Horizontal) v.y = 0;
    if (axes == JoystickAxes::Vertical) v.x = 0;
    float len = glm::length(v);
    if (len <= deadZone) v = Vec2(0);
    else if (len > 1) v /= len;
    input_ = v;
    if (RectTransform* h = handle.Get()) h->anchoredPosition = v * half * handleRange;
}

void Joystick::Inspect(PropertyVisitor& v) {
    v("direction", Vec3(input_, 0));
    v("held", held_);
}

}  // namespace sky
