/*
 * Turns pointer presses and the interactable checks into one of three states and writes that
 * state's colour to a graphic's tint. Pressed pointers are kept by id, but whether they count as a
 * press is worked out at each query. The tint is written again in LateUpdate as well as after
 * pointer events, so edited colours or group changes show by themselves, and a tint set on that
 * graphic by other code is overwritten.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"

namespace sky {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && uilayout::GroupStateOf(gameObject()).interactable;
}

bool Selectable::isPressed() const {
    // Ids stay listed while a CanvasGroup blocks the control, so a press still held counts again
    // once the block ends.
    if (pressedPointers_.empty() || !IsInteractable()) return false;
    const UISystem* ui = world().GetSystem<UISystem>();
    if (!ui) return false;
    return std::any_of(pressedPointers_.begin(), pressedPointers_.end(),
                       [&](int id) { return ui->IsPointerOverObject(id, gameObject()); });
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return isPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // Transitions run every frame: the object's own Graphic is looked up once, and again
    // only after it is gone.
    if (Graphic* g = ownGraphic_.Get()) return g;
    // A failed lookup leaves ownGraphic_ empty, so the search repeats on the next call.
    Graphic* g = GetComponent<Graphic>();
    ownGraphic_ = g;
    return g;
}

void Selectable::OnPointerDown(PointerEvent& e) {
    if (!IsInteractable()) return;
    if (std::find(pressedPointers_.begin(), pressedPointers_.end(), e.pointerId) == pressedPointers_.end())
        pressedPointers_.push_back(e.pointerId);
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEvent& e) {
    // No interactable check here: a release during a block must still remove the id, or the press
    // would stick.
    pressedPointers_.erase(std::remove(pressedPointers_.begin(), pressedPointers_.end(), e.pointerId),
                           pressedPointers_.end());
    ApplyTransition();
}

bool Selectable::isSelected() const {
    const UISystem* ui = world().GetSystem<UISystem>();
    return ui && ui->selected() == this;
}

void Selectable::Select() {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->SetSelected(this);
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnDisable() {
    pressedPointers_.clear();
    // Without this check, disabling one control would take the focus from another.
    if (isSelected()) {
        if (UISystem* ui = world().GetSystem<UISystem>()) ui->SetSelected(nullptr);
    }
    // A control switched off looks as it did before anyone touched it.
    if (Graphic* g = graphic()) g->tint = normalColor;
}

void Selectable::ApplyTransition() {
    Graphic* g = graphic();
    if (!g) return;
    switch (currentState()) {
        case SelectionState::Normal: g->tint = normalColor; break;
        case SelectionState::Pressed: g->tint = pressedColor; break;
        case SelectionState::Disabled: g->tint = disabledColor; break;
    }
}

}  // namespace sky
