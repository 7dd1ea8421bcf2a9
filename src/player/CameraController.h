#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace sky {

// The main camera. In normal play it orbits the target at a yaw, pitch and distance,
// keeps out of walls with a ray from the target and looks at it. In the special mode
// it holds a fixed offset and orientation relative to the target instead, reached at
// once or through a timed transition, with a temporary zoom-out for the finale.
class CameraController : public Component, public SingleInstance<CameraController> {
public:
    Ref<Transform> target;
    float initialDistance = 5;
    float positionLerpSpeed = 15;
    float rotationLerpSpeed = 30;
    float zoomLerpSpeed = 10;
    uint32_t obstacleLayers = 0;
    // World units the camera keeps from a blocking surface, measured square to the
    // surface, so a ray grazing the pavement stops as far above it as a wall in front.
    float obstacleOffset = 0.5f;
    // World units: the nearest a wall may push the camera to the target. With less room
    // along the ray the camera rises above the target instead of entering the player.
    float minTargetClearance = 1.0f;
    float minDistance = 1;
    float maxDistance = 15;
    float minPitch = -80;
    float maxPitch = 80;
    Vec3 specialModeOffset{0, 2, -5};
    float specialModePitch = 10;
    float specialModeYaw = 0;
    float specialModeRoll = 0;
    bool testSpecialModeCamera = false;
    float temporaryZoom = 10;
    float temporaryZoomOutSpeed = 3;
    float temporaryZoomInSpeed = 0.7f;
    float currentYaw = 0;
    float currentPitch = 20;
    float currentDistance = 0;
    float desiredDistance = 0;
    Vec3 offset{0};
    Vec3 desiredPosition{0};
    bool isInSpecialMode = false;
    float originalYaw = 0;
    float originalPitch = 0;
    float originalDistance = 0;
    bool previousTestSpecialModeCamera = false;
    Vec3 originalSpecialModeOffset{0};
    bool isTemporaryZoomActive = false;
    bool isZoomingOut = false;
    bool isActivelyTransitioning = false;
    Vec3 transitionEndPosition{0};
    Quat transitionEndRotation{1, 0, 0, 0};
    Vec3 exactTransitionEndPosition{0};
    Quat exactTransitionEndRotation{0, 0, 0, 0};  // w, x, y, z: nothing recorded yet
    float resetYaw = 90;
    float resetPitch = 10;

    // ---- orbit
    void SetRotation(float yaw, float pitch);
    void SetZoom(float zoomAmount);
    Vec3 CalculateOffset() const;
    // Orbit distance and angles from where the reference stands relative to the target.
    void SetInitialOffset(const Transform* referenceTransform);

    // ---- special mode
    bool IsInSpecialMode() const { return isInSpecialMode; }
    void EnableSpecialModeCamera();
    void DisableSpecialModeCamera();
    void SetSpecialModeOffset(const Vec3& newOffset, float pitch, float yaw, float roll);
    void SaveCurrentPositionAsSpecialMode();
    void LockCurrentCameraSettings();
    void ActivateTemporaryZoom();
    void ReturnFromTemporaryZoom();
    void SetTemporaryZoom(float zoom);
    // Eases the camera into the special pose in real time; empty handle without a target.
    RoutineHandle TransitionToSpecialModeCamera(float duration, const Vec3& additionalOffset = Vec3(0));
    void RestoreOriginalCameraSettings();
    void LockToCurrentPosition();
    Vec3 GetExactTransitionEndPosition() const { return exactTransitionEndPosition; }
    // Identity until a transition end has been recorded (the raw field starts as zero).
    Quat GetExactTransitionEndRotation() const;

    // ---- start-of-play view
    void ResetCameraPosition();
    // Starts the delayed reset on this camera and returns its handle.
    RoutineHandle ResetCameraWithDelay();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void EnterSpecialMode();
    void StopTransition();
    void OrbitFollow(const Vec3& targetPosition, float dt);
    void SpecialModeFollow(const Vec3& targetPosition, float dt, float unscaledDt);
    // Target + offset, pulled in front of the first obstacle along the offset.
    Vec3 AimAvoidingObstacles(const Vec3& targetPosition, const Vec3& aimOffset, float length) const;
    // How far along the unit direction the camera may go from the target, at most length.
    float ClearDistance(const Vec3& from, const Vec3& direction, float length) const;
    // A camera that trails its aim must not trail through a wall: the aim when something
    // stands between the target and p, else p.
    Vec3 KeepOnTargetSide(const Vec3& targetPosition, const Vec3& p) const;
    void SaveSpecialModePose(bool normaliseAngles);
    Routine TransitionRoutine(float duration, Vec3 additionalOffset);
    Routine ResetRoutine();

    RoutineHandle transitionRoutine_;
    RoutineHandle resetRoutine_;
    bool resetHoldsDisable_ = false;  // the running reset switched the component off
    bool resetWasEnabled_ = true;
};

}  // namespace sky
