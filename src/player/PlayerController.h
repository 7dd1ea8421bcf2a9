#pragma once
// Placeholder until player movement lands: what the game state and the death flow call.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class PlayerController : public Component, public SingleInstance<PlayerController> {
public:
    bool isGrounded = true;
    void Awake() override { RegisterInstance(); }
    void ForceImmediateStop() {}
    void ResetVerticalVelocity() {}
};
}  // namespace sky
