#pragma once
// Placeholder until the player's animation component lands: the setters the
// movement calls. Each is a no-op for now.
#include "platform/core/Component.h"

namespace sky {
class PlayerAnimator : public Component {
public:
    void SetIdle(bool) {}
    void SetGrounded(bool) {}
    void SetInAir(bool) {}
    void SetInAirMove(bool) {}
    void SetRunning(bool) {}
    void SetMovementSpeed(float) {}
    void SetPowerJumping(bool) {}
    void SetAttack(bool) {}
};
}  // namespace sky
