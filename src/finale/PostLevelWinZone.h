#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class PlayerAnimator;
class Text;

// The trigger on the last rooftop of a location that starts the finale: the zone
// vanishes, the player makes a slow-motion win jump while the camera swings into the
// finale view, and after the jump the finale object is activated. The zone then
// recharges, or removes itself when it is one-time. It grants no wins itself.
class PostLevelWinZone : public Component {
public:
    bool oneTimeWin = false;
    int winValue = 1;  // shown on the sign and reported
    Ref<GameObject> mainGameCanvas;
    Ref<Text> winValueText;
    Ref<GameObject> postLevelObject;  // the finale object
    float jumpAnimationDuration = 1.5f;  // seconds of real time
    float jumpTimeScale = 0.2f;
    float jumpHeight = 15;               // world units
    float jumpForwardForce = 5;
    Vec3 additionalCameraOffset{0, 1, -2};
    float resetDelay = 2.5f;             // seconds of scaled time

    // ---- run-time state
    bool adInProgress = false;  // a win jump of this zone is running
    Ref<PlayerAnimator> playerAnimator;
    float originalTimeScale = 0;
    bool isActive = true;  // false while recharging
    bool wasTutorialVisible = false;

    bool isReady() const { return ready_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine JumpRoutine(Ref<GameObject> player);
    Routine CutRiseHalfway(float duration);
    Routine Recharge();
    void Hide();

    bool ready_ = false;
};

}  // namespace sky
