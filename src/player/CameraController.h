#pragma once
// Placeholder until the camera lands: the interface the game state calls.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class CameraController : public Component, public SingleInstance<CameraController> {
public:
    void Awake() override { RegisterInstance(); }
    void ResetCameraWithDelay() {}
};
}  // namespace sky
