#pragma once
#include <optional>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sky {

// A push button: onClick runs when a pointer goes down and comes up over it, or
// when code calls Click(). Nothing runs while it is not interactable, and a press
// that went down while it was not gives neither an up nor a click.
class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;
    UIEvent<const PointerEvent&> onPointerDown;
    UIEvent<const PointerEvent&> onPointerUp;

    // Runs the click listeners as a pointer click would (for automation and code).
    // Returns false, with a warning, when the button is inactive or not interactable.
    bool Click();

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    void Inspect(PropertyVisitor& v) override;

private:
    std::optional<int> releasedPointer_;  // the pointer whose accepted press just came up
};

}  // namespace sky
