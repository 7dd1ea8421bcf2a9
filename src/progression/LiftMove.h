#pragma once
#include "progression/LiftBase.h"

namespace sky {

// A lift that carries the player standing on it as its child, so the player keeps its
// own motion relative to the platform; it goes back to its start only once nobody is
// aboard (returnDelay after the player stepped off).
class LiftMove : public LiftBase {
public:
    Ref<Transform> playerTransform;  // the player aboard, or none
    Ref<Transform> playerParent;     // the player's parent before boarding

    bool hasPlayerAboard() const { return static_cast<bool>(playerTransform); }

    void FixedUpdate() override;
    void OnDisable() override;

protected:
    void OnPlayerEnteredTrigger(GameObject& player) override;
    void OnPlayerExitedTrigger(GameObject& player) override;
    void OnArrived(bool wasReturning) override;
    const char* MissingTriggerWarning() const override { return "Триггерный коллайдер не назначен для лифта "; }
    void OnReturnWaitEnded() override;

private:
    void ReleasePlayer();
    bool awaitingReturn_ = false;  // standing at the target until nobody is aboard
};

}  // namespace sky
