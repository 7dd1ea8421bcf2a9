#pragma once
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky {

class Text;

// An instant win zone: its wins come with a short slow-motion moment and a burst of
// particles; no teleport, no offer, no reset of the jump height.
class WinController1 : public Component {
public:
    bool oneTimeWin = false;
    int winValue = 1;
    float slowTimeScale = 0.1f;
    float slowTimeDuration = 1;  // seconds of real time
    Ref<GameObject> mainGameCanvas;
    Template winAnimationUIPrefab;  // a BonusAnimationUI
    Template destroyParticleEffect;
    Ref<Text> winValueText;

    bool isReady() const { return ready_; }
    // Slow-motion moments of this zone still running.
    int activeSlowMotions() const { return slowMotions_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine InstantWinRoutine();
    void SpawnParticles();

    bool ready_ = false;
    int slowMotions_ = 0;
};

}  // namespace sky
