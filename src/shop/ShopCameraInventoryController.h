#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace sky {

class Camera;
class RectTransform;

// The shop's orthographic preview camera and the panel that shows its picture: eased
// moves of the panel's height on screen, the camera's distance and its view size.
// It sits on the preview panel (the image the camera draws into); the camera is the
// one that draws it.
class ShopCameraInventoryController : public Component {
public:
    float defaultPosY = 1.15f;        // the panel's anchored Y, canvas units
    float defaultPosZ = 199.2f;       // the camera's local Z, m
    float defaultSize = 5;            // the camera's orthographic size, m
    float transitionDuration = 0.5f;  // s, scaled
    Ref<Camera> previewCamera;        // empty: a Camera on this object

    // ---- run-time state
    Ref<RectTransform> rectTransform;
    Ref<Camera> cameraComponent;
    bool isTransitioning() const { return static_cast<bool>(transition_); }

    void SetCameraSettings(float targetPosY, float targetPosZ, float targetSize);
    void ResetCameraSettings() { SetCameraSettings(defaultPosY, defaultPosZ, defaultSize); }

    void Awake() override;
    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine Transition(float targetPosY, float targetPosZ, float targetSize);
    void SetValues(float posY, float posZ, float size);

    RoutineHandle transition_;
};

}  // namespace sky
