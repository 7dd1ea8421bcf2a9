#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sky {

// an on/off switch flipped by a click; `checkGraphic` (the check mark) is enabled while on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> checkGraphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(PointerEvent& e) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void ShowCheck();
    bool isOn_ = false;
};

}  // namespace sky
