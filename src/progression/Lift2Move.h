#pragma once
#include "progression/LiftBase.h"

namespace sky {

// A lift the player rides without being attached: it may wait before it starts, and
// goes back to its start returnDelay after it arrived, or after the player stepped
// off on the way, whoever is aboard.
class Lift2Move : public LiftBase {
public:
    float moveStartDelay = 0;  // seconds of scaled time, also before an automatic first trip
    InvokeToken startMovingCoroutine;  // the pending delayed start

    void OnDisable() override;

protected:
    void OnPlayerEnteredTrigger(GameObject& player) override;
    void OnPlayerExitedTrigger(GameObject& player) override;
    void OnArrived(bool wasReturning) override;
    const char* MissingTriggerWarning() const override { return "Триггер не назначен для лифта "; }
    void StartAutoMove() override { StartAfterDelay(); }

private:
    void StartAfterDelay();
};

}  // namespace sky
