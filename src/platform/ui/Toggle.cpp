/*
 * Flips a bool on a click while interactable, enables the check graphic to match, and notifies
 * listeners when SetIsOn changes the value.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Inspect.h"
#include "platform/ui/Graphic.h"

namespace sky {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheck();
}

// Brings the check graphic in line with isOn_ before any change is made.
void Toggle::Awake() { ShowCheck(); }

void Toggle::OnPointerClick(PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowCheck() {
    if (Graphic* g = checkGraphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Inspect(PropertyVisitor& v) {
    v("interactable", interactable);
    v("isOn", isOn_);
}

}  // namespace sky
