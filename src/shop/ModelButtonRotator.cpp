/*
 * Two held-button flags drive a per-frame rotation. Start hooks pointer-down and pointer-up on
 * both buttons to set and clear those flags, Update turns the object while a flag is set, and
 * OnDestroy removes the listeners with the tokens Bind stored.
 */
#include "shop/ModelButtonRotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace sky {

void ModelButtonRotator::Start() {
    if (!rotateLeftButton || !rotateRightButton) Log::Error("ModelButtonRotator: Кнопки вращения не назначены!");
    Bind(rotateLeftButton.Get(), true, leftDown_, leftUp_);
    Bind(rotateRightButton.Get(), false, rightDown_, rightUp_);
}

void ModelButtonRotator::Bind(Button* button, bool left, EventToken& down, EventToken& up) {
    if (!button) return;
    // The listeners live in the button, so they hold a Ref and look the rotator up on each event
    // instead of keeping a raw pointer.
    Ref<ModelButtonRotator> self(this);
    down = button->onPointerDown.AddListener([self, left](const PointerEvent&) {
        if (ModelButtonRotator* r = self.Get()) (left ? r->isRotatingLeft : r->isRotatingRight) = true;
    });
    up = button->onPointerUp.AddListener([self, left](const PointerEvent&) {
        if (ModelButtonRotator* r = self.Get()) (left ? r->isRotatingLeft : r->isRotatingRight) = false;
    });
}

void ModelButtonRotator::Unbind(Button* button, EventToken& down, EventToken& up) {
    if (!button) return;
    button->onPointerDown.RemoveListener(down);
    button->onPointerUp.RemoveListener(up);
}

void ModelButtonRotator::Update() {
    // Scaling by frame time keeps the speed independent of frame rate: 90 degrees per second over
    // a 0.02 s frame gives 1.8 degrees. With both buttons held, the two equal turns cancel out.
    const float step = rotationSpeed * world().time.dt();
    if (isRotatingLeft) transform().SetRotation(math::AngleAxis(-step, rotationAxis) * transform().rotation());
    if (isRotatingRight) transform().SetRotation(math::AngleAxis(step, rotationAxis) * transform().rotation());
}

void ModelButtonRotator::OnDestroy() {
    Unbind(rotateLeftButton.Get(), leftDown_, leftUp_);
    Unbind(rotateRightButton.Get(), rightDown_, rightUp_);
}

void ModelButtonRotator::Inspect(PropertyVisitor& v) {
    v("isRotatingLeft", isRotatingLeft);
    v("isRotatingRight", isRotatingRight);
}

}  // namespace sky
