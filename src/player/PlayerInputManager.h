#pragma once
// Placeholder until player input lands: what the camera calls and sets.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class PlayerInputManager : public Component, public SingleInstance<PlayerInputManager> {
public:
    float cameraYaw = 0;
    float cameraPitch = 20;
    bool isCameraControlDisabled = false;
    void Awake() override { RegisterInstance(); }
    void DisableCameraControls() { isCameraControlDisabled = true; }
    void EnableCameraControls() { isCameraControlDisabled = false; }
};
}  // namespace sky
