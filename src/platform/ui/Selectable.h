#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandlers.h"

namespace sky {

class Graphic;

enum class SelectionState { Normal, Pressed, Disabled };

// Base of the controls: the interactable switch, the pressed state and the colour
// transition that tints a target graphic for each state.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Own switch, active and enabled, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    // A pointer went down here while interactable, is still held and is over it.
    bool isPressed() const;
    SelectionState currentState() const;
    Graphic* graphic() const;

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    // Keyboard focus, given by the UISystem when pressed or by code.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    bool isSelected() const;
    void Select();

    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyTransition();
    std::vector<int> pressedPointers_;

private:
    mutable Ref<Graphic> ownGraphic_;  // the Graphic on this object, as last found
};

}  // namespace sky
