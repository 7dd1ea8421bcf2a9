#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace sky {

class RectTransform;

enum class JoystickAxes { Both, Horizontal, Vertical };

// An on-screen stick. A pointer that goes down on it deflects it towards the
// pointer: the offset from the background's centre divided by the background's
// half size, clamped to the unit circle. The handle follows, up to handleRange
// times the background's half size. The first pointer owns the stick until it is
// released or Release() is called; other pointers are ignored meanwhile.
class Joystick final : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    float handleRange = 1;
    float deadZone = 0;  // deflections shorter than this read as zero
    JoystickAxes axes = JoystickAxes::Both;
    Ref<RectTransform> background;  // empty: this object's own rect
    Ref<RectTransform> handle;      // anchored at the background's centre

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool isHeld() const { return held_; }
    int pointerId() const { return pointerId_; }
    // Centres the stick and forgets the pointer; that pointer's further drags do nothing.
    void Release();

    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    bool UsesDragThreshold() const override { return false; }
    void OnDisable() override { Release(); }
    void Inspect(PropertyVisitor& v) override;

private:
    void Follow(Vec2 screen);
    RectTransform* area() const;
    Vec2 input_{0};
    bool held_ = false;
    int pointerId_ = 0;
};

}  // namespace sky
