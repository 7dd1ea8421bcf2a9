#pragma once
#include "platform/core/Component.h"

namespace sky {

// What the altimeter and the jumps-left pop-up share: the pop-up shows while its value
// moves by at least a threshold against the value it last showed (so slow changes
// add up until they count), keeps the last value on screen, and hides closeDelay
// seconds (scaled) after the value came to rest.
class PopUpGauge : public Component {
public:
    float closeDelay = 2;  // seconds
    RoutineHandle closeCoroutine;

    void Start() override;
    void Update() override;

protected:
    virtual GameObject* PopUp() const = 0;
    // The value now, 0 without a game state.
    virtual double Value() const = 0;
    virtual double Threshold() const = 0;
    virtual double LastShown() const = 0;
    virtual void Remember(double value) = 0;
    virtual void Write(double value) = 0;
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    Routine HideLater();
};

}  // namespace sky
