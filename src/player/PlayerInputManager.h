#pragma once
// Placeholder until the player input lands: the control switch the HUD and the ads service call.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class PlayerInputManager : public Component, public SingleInstance<PlayerInputManager> {
public:
    void Awake() override { RegisterInstance(); }
    void EnablePlayerControls() { areControlsEnabled = true; }
    void DisablePlayerControls() { areControlsEnabled = false; }
    void ResetJoystickAndCamera() {}
    bool areControlsEnabled = true;
};
}  // namespace sky
