#pragma once
#include <string>
#include <vector>

#include "bots/BotAnimatorBase.h"

namespace sky {

// Animation driver of a walking bot. BotController feeds it flags and a speed every
// frame; it writes the state machine only in frames where something changed, and while
// the bot stands it blends between its idle variations at random intervals.
class BotAnimator : public BotAnimatorBase {
public:
    float movementSpeed = 0;  // 0..1, the state machine's "SpeedVariation"
    bool isMoving = false;
    float minIdleSwitchTime = 2;  // s
    float maxIdleSwitchTime = 5;  // s
    // Only the count matters: idle variations run from 0 to size - 1.
    std::vector<std::string> idleAnimations{"Idle1", "Idle2", "Idle3", "Idle4", "Idle5"};

    // ---- run-time state
    bool _parametersChanged = true;

    void SetIdle(bool value);
    void SetGrounded(bool value);
    void SetRunning(bool value);
    void SetInAir(bool value);
    void SetInAirMove(bool value);
    void SetClashed(bool value);
    // Units per second; normalised over 5 m/s, and above 3 m/s the bot runs.
    void SetMovementSpeed(float speed);
    void ResetAnimations();

    // Idle switches done since creation (for tests and the inspector).
    int idleSwitchCount() const { return idleSwitches_; }

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void WriteParameters() override;
    void ScheduleNextIdleSwitch();
    void SwitchIdle();
    void StopIdleSwitching();
    Routine BlendIdle();

    InvokeToken pendingSwitch_;
    int idleSwitches_ = 0;
};

}  // namespace sky
