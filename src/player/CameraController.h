#pragma once
// Placeholder until the camera lands: the interface the game state and the input call.
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class CameraController : public Component, public SingleInstance<CameraController> {
public:
    float initialDistance = 5;
    float minDistance = 1;
    float maxDistance = 15;
    float minPitch = -80;
    float maxPitch = 80;
    float currentYaw = 0;
    float currentPitch = 20;
    float desiredDistance = 0;
    void Awake() override { RegisterInstance(); }
    void ResetCameraWithDelay() {}
    void SetRotation(float yaw, float pitch) { currentYaw = yaw; currentPitch = std::clamp(pitch, minPitch, maxPitch); }
    void SetZoom(float amount) { desiredDistance = std::clamp(desiredDistance + amount, minDistance, maxDistance); }
    void EnableSpecialModeCamera() {}
    void DisableSpecialModeCamera() {}
    void SaveCurrentPositionAsSpecialMode() {}
};
}  // namespace sky
