#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class Button;
class Joystick;
class Slider;
class TouchField;

// Turns the player's input into movement, jumps, camera turns and zoom: on a phone
// an on-screen stick, a jump button, a drag area and a zoom slider; elsewhere the
// keyboard axes, Shift to run, "Jump", the right mouse button to look and the wheel
// to zoom. Other parts switch the controls and the camera controls off and on.
// Lives on the HUD.
class PlayerInputManager : public Component, public SingleInstance<PlayerInputManager> {
public:
    Ref<Joystick> leftJoystick;
    Ref<Button> jumpButton;
    Ref<Slider> zoomSlider;
    Ref<TouchField> touchField;

    static constexpr float DEFAULT_PC_SENSITIVITY_X = 20;
    static constexpr float DEFAULT_PC_SENSITIVITY_Y = 10;
    static constexpr float DEFAULT_MOBILE_SENSITIVITY_X = 0.16f;
    static constexpr float DEFAULT_MOBILE_SENSITIVITY_Y = 0.5f;
    static constexpr float MIN_SENSITIVITY_MULTIPLIER = 0.5f;
    static constexpr float DEFAULT_SENSITIVITY_MULTIPLIER = 1.0f;
    static constexpr float MAX_SENSITIVITY_MULTIPLIER = 1.5f;

    bool simulateMobileInEditor = false;
    // Zero means "use the default", filled in at creation.
    float pcSensitivityX = 0;
    float pcSensitivityY = 0;
    float leftJoystickSensitivity = 1;
    float mobileSensitivityX = 0;
    float mobileSensitivityY = 0;
    float zoomSpeed = 10;
    bool invertZoom = false;
    float cameraYaw = 0;
    float cameraPitch = 20;
    bool controlsEnabled = true;
    bool isMobilePlatform = false;
    float lastSliderValue = 0;
    bool wasMoving = false;
    bool testSpecialMode = false;
    bool isInSpecialMode = false;
    bool previousTestSpecialMode = false;
    bool wasCameraControlEnabled = true;
    bool isCameraControlDisabled = false;

    // x right, y forwards. Letting go of the stick stops the player in the same call.
    Vec2 GetMovementInput();
    bool IsRunning() const;
    bool IsMobilePlatform() const { return isMobilePlatform; }
    void OnJumpButtonPressed();
    void OnZoomSliderValueChanged(float value);
    void DisablePlayerControls();
    void EnablePlayerControls();
    void ResetJoystickAndCamera();
    void DisableCameraControls();
    void EnableCameraControls();
    void EnableSpecialMode();
    void DisableSpecialMode();
    bool IsInSpecialMode() const { return isInSpecialMode; }
    void SaveCameraPositionForSpecialMode();

    // All four sensitivities as the defaults times m, m kept within the settings' range.
    void SetSensitivityMultiplier(float m);
    // The multiplier the current platform's yaw sensitivity stands for.
    float SensitivityMultiplier() const;

    // Shows this platform's controls and binds the jump button and the zoom slider.
    // Runs at creation; a builder that assigns the controls later runs it again.
    void SetupMobileInterface();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    bool MobilePath() const { return isMobilePlatform || simulateMobileInEditor; }
    void SetupZoomSlider();
    Vec2 RawMovement() const;
    void MobileStep();
    void DesktopStep();
    void Turn(float yawDelta, float pitchDelta);
    void ShowMovementControls(bool show);
    void ShowCameraControls(bool show);

    EventToken jumpToken_;
    EventToken sliderToken_;
    bool sliderPending_ = false;
};

}  // namespace sky
