#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"

namespace sky {

bool Button::Click() {
    if (!IsInteractable()) {
        Log::Warning("Button: '" + gameObject().Path() + "' " +
                     (isActiveAndEnabled() ? "не интерактивна" : "неактивна") + ", нажатие пропущено");
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(PointerEvent& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    onPointerDown.Invoke(e);
}

void Button::OnPointerUp(PointerEvent& e) {
    bool mine = std::find(pressedPointers_.begin(), pressedPointers_.end(), e.pointerId) != pressedPointers_.end();
    Selectable::OnPointerUp(e);
    // Only the pointer whose down this button reported gets an up, so listeners see pairs.
    releasedPointer_ = mine ? std::optional<int>(e.pointerId) : std::nullopt;
    if (mine) onPointerUp.Invoke(e);
}

void Button::OnPointerClick(PointerEvent& e) {
    // A press refused while the button was locked does not click when it is unlocked before the release.
    const bool accepted = releasedPointer_ == e.pointerId;
    releasedPointer_.reset();
    if (!IsInteractable() || !accepted) return;
    onClick.Invoke();
}

void Button::Inspect(PropertyVisitor& v) {
    v("interactable", interactable);
    v("pressed", isPressed());
}

}  // namespace sky
