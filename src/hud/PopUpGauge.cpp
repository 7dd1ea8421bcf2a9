/*
 * Each Update compares a value supplied by the derived class with the last one shown, and either
 * shows and rewrites the pop-up or, once the value holds still, starts a single delayed hide.
 */
#include "hud/PopUpGauge.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace sky {

void PopUpGauge::Start() {
    if (GameObject* popUp = PopUp()) popUp->SetActive(false);
    // Remembering the starting value keeps the pop-up from appearing on the first frame when
    // nothing has changed yet.
    Remember(Value());
}

void PopUpGauge::Update() {
    GameObject* popUp = PopUp();
    if (!popUp) return;
    const double value = Value();
    if (std::abs(value - LastShown()) >= Threshold()) {
        const bool wasShown = popUp->activeSelf();
        popUp->SetActive(true);
        if (!wasShown) OnShown();
        Write(value);
        Remember(value);
        if (closeCoroutine) StopRoutine(closeCoroutine);
        closeCoroutine = {};
    } else if (popUp->activeSelf() && !closeCoroutine) {
        closeCoroutine = StartRoutine(HideLater());
    }
}

Routine PopUpGauge::HideLater() {
    co_await WaitSeconds(closeDelay);
    closeCoroutine = {};
    if (GameObject* popUp = PopUp()) {
        popUp->SetActive(false);
        OnHidden();
    }
}

}  // namespace sky
