/*
 * Turns touch or keyboard and mouse input into camera rotation, zoom, movement and jumps. Update
 * picks the touch or the desktop step, and both feed Turn and PlayerController::Move. The player's
 * own Update also calls GetMovementInput, so that query is shared by two callers in a frame and
 * keeps wasMoving between them. controlsEnabled gates all per-frame input, while
 * isCameraControlDisabled stops the whole desktop step but leaves the touch path running. Special
 * mode is built on top of the player-controls switch and adds camera and effect changes.
 */
#include "player/PlayerInputManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Inspect.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerSFX.h"
#include "player/TouchField.h"

namespace sky {
namespace {
constexpr float kMovingThreshold = 0.1f;
constexpr float kWheelThreshold = 0.01f;
// A squared length: drags shorter than 1e-5 are ignored.
constexpr float kMinDragSqr = 1e-10f;

bool NearlyZero(float v) { return std::fabs(v) < 1e-6f; }

template <class T>
void Show(const Ref<T>& control, bool show) {
    // A control that is not assigned is skipped, so a scene may leave some out.
    if (T* c = control.Get()) c->gameObject().SetActive(show);
}
}  // namespace

void PlayerInputManager::Awake() {
    if (!RegisterInstance()) return;
    // A zero sensitivity would leave the camera unable to turn on that axis, so it is read as
    // unset.
    if (NearlyZero(pcSensitivityX)) pcSensitivityX = DEFAULT_PC_SENSITIVITY_X;
    if (NearlyZero(pcSensitivityY)) pcSensitivityY = DEFAULT_PC_SENSITIVITY_Y;
    if (NearlyZero(mobileSensitivityX)) mobileSensitivityX = DEFAULT_MOBILE_SENSITIVITY_X;
    if (NearlyZero(mobileSensitivityY)) mobileSensitivityY = DEFAULT_MOBILE_SENSITIVITY_Y;
    const Device* device = world().GetSystem<Device>();
    // Must be known before SetupMobileInterface, which shows or hides the controls by it.
    isMobilePlatform = device && device->isMobile();
    SetupMobileInterface();
}

void PlayerInputManager::Start() {
    // The camera may wake after this component; the slider then takes its range now.
    if (sliderPending_) SetupZoomSlider();
}

void PlayerInputManager::SetupMobileInterface() {
    if (Button* button = jumpButton.Get()) {
        button->gameObject().SetActive(isMobilePlatform);
        // The token marks an existing subscription; without this check a second setup would make
        // one press jump twice.
        if (isMobilePlatform && !jumpToken_) {
            Ref<PlayerInputManager> self(this);
            jumpToken_ = button->onClick.AddListener([self] {
                if (PlayerInputManager* m = self.Get()) m->OnJumpButtonPressed();
            });
        }
    }
    Show(leftJoystick, isMobilePlatform);
    Show(touchField, isMobilePlatform);
    if (isMobilePlatform && zoomSlider) {
        // The slider's range comes from the camera, so without one the setup is put off until
        // Start.
        sliderPending_ = CameraController::Instance() == nullptr;
        if (!sliderPending_) SetupZoomSlider();
    }
}

void PlayerInputManager::SetupZoomSlider() {
    sliderPending_ = false;
    Slider* slider = zoomSlider.Get();
    CameraController* cam = CameraController::Instance();
    if (!slider || !cam) return;
    slider->gameObject().SetActive(true);
    slider->minValue = cam->minDistance;
    slider->maxValue = cam->maxDistance;
    // Inverting mirrors the start within the range: with distances 2 to 10 and a start of 4, the
    // slider begins at 10 + 2 - 4 = 8.
    const float start = invertZoom ? cam->maxDistance + cam->minDistance - cam->initialDistance : cam->initialDistance;
    // Setting the value silently and recording it as the last one keeps the setup itself from
    // zooming the camera.
    slider->SetValueWithoutNotify(start);
    lastSliderValue = slider->value();
    if (!sliderToken_) {
        Ref<PlayerInputManager> self(this);
        sliderToken_ = slider->onValueChanged.AddListener([self](float v) {
            if (PlayerInputManager* m = self.Get()) m->OnZoomSliderValueChanged(v);
        });
    }
}

void PlayerInputManager::OnDestroy() {
    if (Button* b = jumpButton.Get()) b->onClick.RemoveListener(jumpToken_);
    if (Slider* s = zoomSlider.Get()) s->onValueChanged.RemoveListener(sliderToken_);
}

// ---------------------------------------------------------------- per frame

void PlayerInputManager::Update() {
    // This skips just the work done here; the player's own Update still applies gravity while the
    // controls are off.
    if (!controlsEnabled) return;
    // Acts on a change of the switch, not on its state, so the mode is not requested again in each
    // frame.
    if (testSpecialMode != previousTestSpecialMode) {
        if (testSpecialMode)
            EnableSpecialMode();
        else
            DisableSpecialMode();
        previousTestSpecialMode = testSpecialMode;
    }
    if (MobilePath())
        MobileStep();
    else
        DesktopStep();
}

// The player's own step moves it once per frame; this is the second run, on
// which the game's walking, turning and falling rates are tuned.
void PlayerInputManager::MobileStep() {
    if (TouchField* field = touchField.Get(); field && field->Pressed) {
        // The drag is used as it is, without the frame time, because it is already a distance
        // moved.
        const Vec2 d = field->TouchDist;
        if (glm::dot(d, d) >= kMinDragSqr) Turn(d.x * mobileSensitivityX, d.y * mobileSensitivityY);
    }
    if (PlayerController* player = PlayerController::Instance()) player->Move(GetMovementInput(), false);
}

void PlayerInputManager::DesktopStep() {
    PlayerController* player = PlayerController::Instance();
    if (isCameraControlDisabled) {
        // Zero input still gives the player its second step, so it falls at the same rate as with
        // the camera controls on.
        if (player) player->Move(Vec2(0), false);
        return;
    }
    const Input* input = world().GetSystem<Input>();
    if (!input) return;
    // The mouse turns the camera just while button 1 is held.
    if (input->MouseButton(1))
        Turn(input->Axis("Mouse X") * pcSensitivityX, input->Axis("Mouse Y") * pcSensitivityY);
    const float wheel = input->Axis("Mouse ScrollWheel");
    if (std::fabs(wheel) > kWheelThreshold)
        if (CameraController* cam = CameraController::Instance())
            cam->SetZoom(invertZoom ? -wheel * zoomSpeed : wheel * zoomSpeed);
    // This pass walks even with shift held: at the default speeds a desktop run adds up to 5 + 2 =
    // 7 units per second and a walk to 2 + 2 = 4. Gravity is also applied twice per frame, so a
    // jump reaches about the same height in half the time.
    if (player) player->Move(GetMovementInput(), false);
    // The jump follows the move so that it judges the ground state found in this step.
    if (player && input->ButtonDown("Jump")) player->Jump();
}

// Pitch is subtracted: at pitch 10 a delta of 4 gives 6. The clamped value is stored back, so
// pushing on past a limit builds up no excess that would have to be undone first. Yaw is left to
// grow without wrapping.
void PlayerInputManager::Turn(float yawDelta, float pitchDelta) {
    cameraYaw += yawDelta;
    cameraPitch -= pitchDelta;
    if (CameraController* cam = CameraController::Instance()) {
        cameraPitch = std::clamp(cameraPitch, cam->minPitch, cam->maxPitch);
        cam->SetRotation(cameraYaw, cameraPitch);
    }
}

// On desktop, disabled camera controls also stop the keyboard movement; the joystick is not
// affected by them.
Vec2 PlayerInputManager::RawMovement() const {
    if (MobilePath()) {
        const Joystick* stick = leftJoystick.Get();
        return stick ? Vec2(stick->Horizontal(), stick->Vertical()) * leftJoystickSensitivity : Vec2(0);
    }
    const Input* input = world().GetSystem<Input>();
    if (isCameraControlDisabled || !input) return Vec2(0);
    return Vec2(input->Axis("Horizontal"), input->Axis("Vertical"));
}

Vec2 PlayerInputManager::GetMovementInput() {
    // Switched-off controls give no movement on either path: the player's own step
    // keeps asking, and the keyboard would otherwise walk it through cut scenes and offers.
    Vec2 m = controlsEnabled ? RawMovement() : Vec2(0);
    const bool moving = glm::length(m) > kMovingThreshold;
    // Runs on the one call where the input falls to 0.1 or below after moving. Whichever caller
    // asks first in the frame sees that change and stops the player; the next one finds wasMoving
    // already false.
    if (!moving && wasMoving) {
        m = Vec2(0);
        if (PlayerController* player = PlayerController::Instance()) player->ForceImmediateStop();
    }
    wasMoving = moving;
    return m;
}

// The touch path has no run key, since there the player's speed follows the stick.
bool PlayerInputManager::IsRunning() const {
    if (MobilePath()) return false;
    const Input* input = world().GetSystem<Input>();
    return input && (input->Key("left shift") || input->Key("right shift"));
}

// ---------------------------------------------------------------- operations

void PlayerInputManager::OnJumpButtonPressed() {
    if (PlayerController* player = PlayerController::Instance()) player->Jump();
}

void PlayerInputManager::OnZoomSliderValueChanged(float value) {
    // The camera is zoomed by the change, not to the slider's position: going from 5 to 6 passes
    // 1, or -1 when inverted.
    const float delta = value - lastSliderValue;
    if (CameraController* cam = CameraController::Instance()) cam->SetZoom(invertZoom ? -delta : delta);
    lastSliderValue = value;
}

void PlayerInputManager::ShowMovementControls(bool show) {
    Show(leftJoystick, show);
    Show(jumpButton, show);
}

void PlayerInputManager::ShowCameraControls(bool show) {
    Show(touchField, show);
    Show(zoomSlider, show);
}

// A plain switch, not a counter: one EnablePlayerControls undoes any number of these calls. The
// flag changes on every platform, the on-screen controls just on mobile.
void PlayerInputManager::DisablePlayerControls() {
    controlsEnabled = false;
    if (!isMobilePlatform) return;
    ShowMovementControls(false);
    ShowCameraControls(false);
}

void PlayerInputManager::EnablePlayerControls() {
    controlsEnabled = true;
    if (!isMobilePlatform) return;
    ShowMovementControls(true);
    ShowCameraControls(true);
}

// Releases the stick alone; cameraYaw and cameraPitch keep their values.
void PlayerInputManager::ResetJoystickAndCamera() {
    if (Joystick* stick = leftJoystick.Get()) stick->Release();
}

void PlayerInputManager::DisableCameraControls() {
    // Remembered so that EnableCameraControls does not bring back touch controls that were already
    // hidden with the player controls.
    wasCameraControlEnabled = controlsEnabled;
    if (isMobilePlatform) ShowCameraControls(false);
    isCameraControlDisabled = true;
}

void PlayerInputManager::EnableCameraControls() {
    if (isMobilePlatform && wasCameraControlEnabled) ShowCameraControls(true);
    isCameraControlDisabled = false;
}

void PlayerInputManager::EnableSpecialMode() {
    // A repeated call does nothing, so the camera and effects are switched once per entry.
    // DisableSpecialMode guards itself in the same way.
    if (isInSpecialMode) return;
    isInSpecialMode = true;
    DisablePlayerControls();
    if (CameraController* cam = CameraController::Instance()) cam->EnableSpecialModeCamera();
    if (PlayerSFX* sfx = PlayerSFX::Instance()) sfx->EnableSpecialModeEffects();
}

void PlayerInputManager::DisableSpecialMode() {
    if (!isInSpecialMode) return;
    isInSpecialMode = false;
    EnablePlayerControls();
    if (CameraController* cam = CameraController::Instance()) cam->DisableSpecialModeCamera();
    if (PlayerSFX* sfx = PlayerSFX::Instance()) sfx->DisableSpecialModeEffects();
}

void PlayerInputManager::SaveCameraPositionForSpecialMode() {
    if (CameraController* cam = CameraController::Instance()) cam->SaveCurrentPositionAsSpecialMode();
}

// Scales the defaults, not the current values, so repeated calls do not compound: 1 stands for the
// defaults however often it was changed before. Values outside the limits are pulled to the nearer
// one.
void PlayerInputManager::SetSensitivityMultiplier(float m) {
    m = std::clamp(m, MIN_SENSITIVITY_MULTIPLIER, MAX_SENSITIVITY_MULTIPLIER);
    pcSensitivityX = DEFAULT_PC_SENSITIVITY_X * m;
    pcSensitivityY = DEFAULT_PC_SENSITIVITY_Y * m;
    mobileSensitivityX = DEFAULT_MOBILE_SENSITIVITY_X * m;
    mobileSensitivityY = DEFAULT_MOBILE_SENSITIVITY_Y * m;
}

// Reads the multiplier back from the horizontal value of the current platform; a vertical
// sensitivity set separately does not show here.
float PlayerInputManager::SensitivityMultiplier() const {
    return isMobilePlatform ? mobileSensitivityX / DEFAULT_MOBILE_SENSITIVITY_X
                            : pcSensitivityX / DEFAULT_PC_SENSITIVITY_X;
}

void PlayerInputManager::Inspect(PropertyVisitor& v) {
    v("controlsEnabled", controlsEnabled);
    v("isMobilePlatform", isMobilePlatform);
    v("isCameraControlDisabled", isCameraControlDisabled);
    v("isInSpecialMode", isInSpecialMode);
    v("cameraYaw", cameraYaw);
    v("cameraPitch", cameraPitch);
    v("pcSensitivityX", pcSensitivityX);
    v("pcSensitivityY", pcSensitivityY);
    v("mobileSensitivityX", mobileSensitivityX);
    v("mobileSensitivityY", mobileSensitivityY);
}

}  // namespace sky
