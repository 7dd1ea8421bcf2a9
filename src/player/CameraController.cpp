/*
 * Places the camera in LateUpdate in one of two ways: OrbitFollow works from yaw, pitch and
 * distance, SpecialModeFollow from a stored offset and angles. Both get desiredPosition from
 * AimAvoidingObstacles, ease towards it and pass the result through KeepOnTargetSide. While
 * TransitionRoutine runs, isActivelyTransitioning holds the follow step off, so the two do not
 * fight over the transform. EnterSpecialMode saves the orbit that DisableSpecialModeCamera later
 * restores. The transition and the delayed reset are each kept by handle, so that a newer run
 * replaces an older one.
 */
#include "player/CameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {

// Below this an offset has no direction worth casting along or looking from.
constexpr float kTinyLength = 1e-5f;
// The temporary zoom ends once the camera is back within this of its aim, horizontally.
constexpr float kZoomReturnedDistance = 0.1f;
// Seconds. ResetRoutine waits kResetDelay before switching the camera off, then uses kResetHold
// twice: once while it is off and once after it is back on.
constexpr double kResetDelay = 0.1;
constexpr double kResetHold = 0.05;
// Real seconds between fixing the start and end poses of a transition and the first movement.
constexpr double kTransitionSettle = 0.1;

// Lower bound wins when a scene sets the bounds the wrong way round (std::clamp would be undefined).
float ClampTo(float v, float lo, float hi) {
    // With lo 5 and hi 1, a v of 3 gives 5. NaN fails both comparisons and comes back unchanged.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
float Clamp01(float v) { return ClampTo(v, 0.0f, 1.0f); }

// A quaternion and its negative are the same rotation, so the end is flipped when the dot product
// is negative; otherwise the blend would take the long way round. A linear mix is shorter than
// unit length, hence the normalise.
Quat Nlerp(const Quat& from, Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

// The result lies in [0, 360): should the repeat round up to 360 itself, it becomes 0.
float Normalise360(float deg) {
    const float r = math::Repeat(deg, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

void CameraController::Awake() { RegisterInstance(); }

void CameraController::OnDestroy() { ReleaseInstance(); }

// A camera without a target switches itself off. Otherwise the orbit opens at the object's own
// rotation, with the current and desired distances equal so that no zoom plays at the start.
void CameraController::Start() {
    if (!target) {
        Log::Error("CameraController: Target is not assigned.");
        SetEnabled(false);
        return;
    }
    Vec3 angles = transform().eulerAngles();
    currentYaw = angles.y;
    currentPitch = angles.x;
    currentDistance = desiredDistance = ClampTo(initialDistance, minDistance, maxDistance);
    offset = CalculateOffset();
}

// Acts only when the test flag changes. Without the comparison, a flag left at false would end a
// special mode that other code had switched on.
void CameraController::Update() {
    if (testSpecialModeCamera == previousTestSpecialModeCamera) return;
    if (testSpecialModeCamera) EnableSpecialModeCamera();
    else DisableSpecialModeCamera();
    previousTestSpecialModeCamera = testSpecialModeCamera;
}

// During a transition the routine writes the transform, so following waits until it has finished.
void CameraController::LateUpdate() {
    Transform* t = target.Get();
    if (!t || isActivelyTransitioning) return;
    const Time& time = world().time;
    if (isInSpecialMode) SpecialModeFollow(t->position(), time.dt(), time.unscaledDt());
    else OrbitFollow(t->position(), time.dt());
}

void CameraController::OrbitFollow(const Vec3& targetPosition, float dt) {
    // Closes a share of the remaining gap: with zoomLerpSpeed 10 and dt 0.02 the share is 0.2, so
    // 5 heading for 10 becomes 6. The clamp keeps a long frame from overshooting. The distance
    // must be updated before the offset, which is built from it.
    currentDistance += (desiredDistance - currentDistance) * Clamp01(zoomLerpSpeed * dt);
    offset = CalculateOffset();
    desiredPosition = AimAvoidingObstacles(targetPosition, offset, currentDistance);
    Transform& self = transform();
    Vec3 p = self.position();
    const float k = Clamp01(positionLerpSpeed * dt);
    p.x += (desiredPosition.x - p.x) * k;
    p.z += (desiredPosition.z - p.z) * k;
    // Height is taken at once while x and z trail behind, so the eased point can lie off the ray
    // already tested. That is why it goes through KeepOnTargetSide next.
    p.y = desiredPosition.y;
    self.SetPosition(KeepOnTargetSide(targetPosition, p));
    // LookAt keeps the rotation when the camera sits on the target (zero distance).
    self.LookAt(targetPosition);
}

void CameraController::SpecialModeFollow(const Vec3& targetPosition, float dt, float unscaledDt) {
    // The offset's own length is passed, so the aim is the full stored offset unless an obstacle
    // shortens it.
    desiredPosition = AimAvoidingObstacles(targetPosition, specialModeOffset, glm::length(specialModeOffset));
    Transform& self = transform();
    Vec3 p = self.position();
    if (isTemporaryZoomActive) {
        // Real time: the finale slows the world right down while the camera pulls out.
        const float k = Clamp01(unscaledDt * (isZoomingOut ? temporaryZoomOutSpeed : temporaryZoomInSpeed));
        p.x += (desiredPosition.x - p.x) * k;
        p.z += (desiredPosition.z - p.z) * k;
        p.y += (desiredPosition.y - p.y) * Clamp01(unscaledDt * positionLerpSpeed);
        self.SetPosition(KeepOnTargetSide(targetPosition, p));
        const Vec2 gap(desiredPosition.x - p.x, desiredPosition.z - p.z);
        // Only the way back ends the zoom. On the way out the flag stays set even when the camera
        // has arrived, until ReturnFromTemporaryZoom clears isZoomingOut. Height is left out of
        // the gap because it eases at a different speed.
        if (!isZoomingOut && glm::length(gap) < kZoomReturnedDistance) isTemporaryZoomActive = false;
    } else {
        p += (desiredPosition - p) * Clamp01(positionLerpSpeed * dt);
        self.SetPosition(KeepOnTargetSide(targetPosition, p));
    }
    const Quat aimRotation = math::Euler(specialModePitch, specialModeYaw, specialModeRoll);
    // Rotation eases in scaled time in both branches, so in a slowed world it turns more slowly
    // than the temporary zoom moves.
    self.SetRotation(glm::slerp(self.rotation(), aimRotation, Clamp01(rotationLerpSpeed * dt)));
}

// Casts from the target outwards, so the first hit is the obstacle nearest the target. When
// nothing shortens the ray, the plain sum is returned untouched.
Vec3 CameraController::AimAvoidingObstacles(const Vec3& targetPosition, const Vec3& aimOffset, float length) const {
    Vec3 aim = targetPosition + aimOffset;
    const float offsetLength = glm::length(aimOffset);
    if (offsetLength < kTinyLength || !(length > 0)) return aim;  // no direction to cast along
    const Vec3 direction = aimOffset / offsetLength;
    const float clear = ClearDistance(targetPosition, direction, length);
    if (clear >= length) return aim;
    aim = targetPosition + direction * clear;
    // Too close to the target: the camera would sit inside the player. It rises over
    // the target by what the wall took, as far as a ceiling lets it.
    const float clearance = std::max(0.0f, minTargetClearance);
    if (clear < clearance) {
        const Vec3 up(0, 1, 0);
        // With a clearance of 1 and 0.4 left along the ray, the rise starts at 0.6. An enabled
        // CharacterController can increase it, so that the camera ends above the top of the
        // capsule by obstacleOffset.
        float rise = clearance - clear;
        // Over the player's own capsule too, when the target rides on one.
        if (Transform* t = target.Get())
            if (auto* body = t->gameObject().GetComponentInParent<CharacterController>(); body && body->enabled())
                rise = std::max(rise, body->bounds().max().y + std::max(0.0f, obstacleOffset) - aim.y);
        // The same ray test is run upwards from the shortened aim, so a low ceiling cuts the rise
        // and keeps its own margin.
        rise = std::min(rise, ClearDistance(aim, up, rise));
        aim += up * rise;
    }
    return aim;
}

float CameraController::ClearDistance(const Vec3& from, const Vec3& direction, float length) const {
    PhysicsSystem* physics = world().GetSystem<PhysicsSystem>();
    // Without a physics system the whole length counts as free.
    if (!physics) return length;
    RaycastHit hit;
    // Trigger volumes (zones, pickups) are not walls.
    if (!physics->Raycast(from, direction, hit, length, obstacleLayers, QueryTriggerInteraction::Ignore)) return length;
    // The margin is kept square to the surface: along a ray that meets it at a slant
    // the camera stops further back. Facing straight on, that is the margin itself.
    const float facing = glm::dot(-direction, hit.normal);
    const float margin = std::max(0.0f, obstacleOffset);
    // For a hit at 4 with a margin of 0.5, facing 1 gives 3.5 and facing 0.5 gives 3. When facing
    // is near zero or negative the division is avoided and the result is 0, right at the start of
    // the ray.
    const float back = facing > kTinyLength ? margin / facing : hit.distance;
    return std::clamp(hit.distance - back, 0.0f, length);
}

// Returns the member desiredPosition when the way is blocked, so the follow steps must set it
// before calling this.
Vec3 CameraController::KeepOnTargetSide(const Vec3& targetPosition, const Vec3& p) const {
    const Vec3 toCamera = p - targetPosition;
    const float distance = glm::length(toCamera);
    // A camera on the target has no direction to cast along, and dividing by this distance would
    // be dividing by almost zero.
    if (distance < kTinyLength) return p;
    PhysicsSystem* physics = world().GetSystem<PhysicsSystem>();
    if (!physics) return p;
    RaycastHit hit;
    if (physics->Raycast(targetPosition, toCamera / distance, hit, distance, obstacleLayers,
                         QueryTriggerInteraction::Ignore))
        return desiredPosition;
    return p;
}

// ---- orbit

void CameraController::SetRotation(float yaw, float pitch) {
    // Yaw may run past a full turn, since CalculateOffset takes only its sine and cosine. Pitch is
    // held within its limits.
    currentYaw = yaw;
    currentPitch = ClampTo(pitch, minPitch, maxPitch);
    offset = CalculateOffset();
}

// Moves only the wanted distance; OrbitFollow eases currentDistance to it. A positive amount takes
// the camera further away.
void CameraController::SetZoom(float zoomAmount) {
    desiredDistance = ClampTo(desiredDistance + zoomAmount, minDistance, maxDistance);
}

// Turns the angles into a vector of length currentDistance. Yaw 0 and pitch 0 point along +z; at
// distance 5, yaw 90 gives (5, 0, 0), and pitch 30 lifts y to 2.5.
Vec3 CameraController::CalculateOffset() const {
    const float yaw = currentYaw * math::kDeg2Rad, pitch = currentPitch * math::kDeg2Rad;
    const float d = currentDistance;
    return {std::sin(yaw) * std::cos(pitch) * d, std::sin(pitch) * d, std::cos(yaw) * std::cos(pitch) * d};
}

void CameraController::SetInitialOffset(const Transform* referenceTransform) {
    Transform* t = target.Get();
    if (!t || !referenceTransform) {
        Log::Warning("CameraController: SetInitialOffset пропущен: нет цели или опорного объекта");
        return;
    }
    const Vec3 d = referenceTransform->position() - t->position();
    const float distance = glm::length(d);
    // Both distances are set together so the camera does not zoom to its new place. The min and
    // max distances are not applied here.
    currentDistance = desiredDistance = distance;
    // A reference on the target has no direction: the angles stay as they are.
    if (distance >= kTinyLength) {
        // The inverse of CalculateOffset: an offset of (3, 4, 0) has length 5, yaw 90 and a pitch
        // of about 53.
        currentYaw = std::atan2(d.x, d.z) * math::kRad2Deg;
        // Rounding can push the ratio just past 1, where asin would return NaN.
        currentPitch = std::asin(ClampTo(d.y / distance, -1.0f, 1.0f)) * math::kRad2Deg;
    }
    offset = CalculateOffset();
}

// ---- special mode

void CameraController::EnterSpecialMode() {
    isInSpecialMode = true;
    // The orbit is set aside so that leaving the special mode can return to it, even if the angles
    // are changed meanwhile.
    originalYaw = currentYaw;
    originalPitch = currentPitch;
    originalDistance = currentDistance;
    if (auto* input = PlayerInputManager::Instance()) input->DisableCameraControls();
}

// The guard keeps a second call from replacing the saved orbit. No transition is played:
// SpecialModeFollow eases the camera over from where it is.
void CameraController::EnableSpecialModeCamera() {
    if (isInSpecialMode) return;
    EnterSpecialMode();
}

void CameraController::DisableSpecialModeCamera() {
    if (!isInSpecialMode) return;
    currentYaw = originalYaw;
    currentPitch = originalPitch;
    // The desired distance is restored as well, or the orbit would start zooming towards an older
    // request.
    currentDistance = desiredDistance = originalDistance;
    isInSpecialMode = false;
    StopTransition();
    offset = CalculateOffset();
    if (auto* input = PlayerInputManager::Instance()) input->EnableCameraControls();
}

void CameraController::StopTransition() {
    // A transition left running would keep placing the camera against the follow step.
    isActivelyTransitioning = false;
    if (transitionRoutine_) StopRoutine(transitionRoutine_);
}

void CameraController::SetSpecialModeOffset(const Vec3& newOffset, float pitch, float yaw, float roll) {
    specialModeOffset = newOffset;
    specialModePitch = pitch;
    specialModeYaw = yaw;
    specialModeRoll = roll;
}

// Turns the camera's present placement into the special pose: the position becomes an offset from
// the target, while the angles stay absolute. Does nothing without a target.
void CameraController::SaveSpecialModePose(bool normaliseAngles) {
    Transform* t = target.Get();
    if (!t) return;
    specialModeOffset = transform().position() - t->position();
    Vec3 angles = transform().eulerAngles();
    if (normaliseAngles) angles = {Normalise360(angles.x), Normalise360(angles.y), Normalise360(angles.z)};
    specialModePitch = angles.x;
    specialModeYaw = angles.y;
    specialModeRoll = angles.z;
}

void CameraController::SaveCurrentPositionAsSpecialMode() { SaveSpecialModePose(false); }

void CameraController::LockCurrentCameraSettings() { SaveSpecialModePose(true); }

void CameraController::ActivateTemporaryZoom() {
    if (!isInSpecialMode) return;
    // The offset is remembered only on the first call. A repeat while the zoom is active measures
    // from the same base, so the zooms do not add up.
    if (!isTemporaryZoomActive) originalSpecialModeOffset = specialModeOffset;
    const float length = glm::length(originalSpecialModeOffset);
    // A zero offset has no direction to pull out along; it stays where it is.
    const Vec3 direction = length < kTinyLength ? Vec3(0) : originalSpecialModeOffset / length;
    // An offset of length 5 with a temporaryZoom of 10 becomes 15 long in the same direction.
    specialModeOffset = direction * (length + temporaryZoom);
    isTemporaryZoomActive = true;
    isZoomingOut = true;
}

// The zoom stays active here on purpose of the return trip: SpecialModeFollow goes on in real time
// at the zoom-in speed and clears the flag once the camera is close.
void CameraController::ReturnFromTemporaryZoom() {
    if (!isTemporaryZoomActive) return;
    isZoomingOut = false;
    specialModeOffset = originalSpecialModeOffset;
}

// Values below 1, zero and negatives included, become 1, so this setter cannot make the zoom pull
// inwards.
void CameraController::SetTemporaryZoom(float zoom) { temporaryZoom = std::max(1.0f, zoom); }

RoutineHandle CameraController::TransitionToSpecialModeCamera(float duration, const Vec3& additionalOffset) {
    Transform* t = target.Get();
    if (!t) {
        Log::Error("CameraController: Не задана цель (target)!");
        return {};
    }
    // The mode is switched on before the routine starts, so LateUpdate goes straight to
    // SpecialModeFollow when the transition ends.
    EnterSpecialMode();
    transitionEndPosition = t->position() + specialModeOffset + additionalOffset;
    transitionEndRotation = math::Euler(specialModePitch, specialModeYaw, specialModeRoll);
    // One transition at a time: a newer one takes over from wherever the camera is.
    if (transitionRoutine_) StopRoutine(transitionRoutine_);
    transitionRoutine_ = StartRoutine(TransitionRoutine(duration, additionalOffset));
    return transitionRoutine_;
}

Routine CameraController::TransitionRoutine(float duration, Vec3 additionalOffset) {
    isActivelyTransitioning = true;
    Transform& self = transform();
    const Vec3 startPosition = self.position();
    const Quat startRotation = self.rotation();
    if (Transform* t = target.Get()) transitionEndPosition = t->position() + specialModeOffset + additionalOffset;
    transitionEndRotation = math::Euler(specialModePitch, specialModeYaw, specialModeRoll);
    // The end pose is fixed before the wait. If the target moves during the transition, the camera
    // catches up only when SpecialModeFollow takes over.
    const Vec3 endPosition = transitionEndPosition;
    const Quat endRotation = transitionEndRotation;
    co_await WaitRealSeconds(kTransitionSettle);
    // Real time, so a slowed world does not slow the camera. A zero (or negative) length
    // jumps straight to the end instead of dividing by it.
    double elapsed = 0;
    while (duration > 0 && elapsed < duration) {
        elapsed += world().time.unscaledDeltaTime;
        const float t = Clamp01(static_cast<float>(elapsed / duration));
        // Smoothstep, slow at both ends: t 0.25 gives about 0.16 and t 0.5 gives 0.5.
        const float s = t * t * (3 - 2 * t);
        self.SetPositionAndRotation(startPosition + (endPosition - startPosition) * s,
                                    Nlerp(startRotation, endRotation, s));
        co_await NextFrame();
    }
    // Lands exactly on the end pose, and is the only move made when the duration is zero or
    // negative.
    self.SetPositionAndRotation(endPosition, endRotation);
    LockToCurrentPosition();
    isActivelyTransitioning = false;
    // The handle is cleared so later calls do not try to stop a routine that has already finished.
    transitionRoutine_ = {};
}

// Puts the saved orbit values back but leaves the special mode and the player's camera controls as
// they are. The saved values start at zero, so EnterSpecialMode must have run before.
void CameraController::RestoreOriginalCameraSettings() {
    StopTransition();
    currentYaw = originalYaw;
    currentPitch = originalPitch;
    currentDistance = desiredDistance = originalDistance;
}

// Only records the pose for the two getters; it does not hold the camera still.
void CameraController::LockToCurrentPosition() {
    exactTransitionEndPosition = transform().position();
    exactTransitionEndRotation = transform().rotation();
}

Quat CameraController::GetExactTransitionEndRotation() const {
    // A squared length near zero marks the unset value, which is not a valid rotation.
    if (glm::dot(exactTransitionEndRotation, exactTransitionEndRotation) < 1e-12f) return Quat(1, 0, 0, 0);
    return exactTransitionEndRotation;
}

// ---- start-of-play view

void CameraController::ResetCameraPosition() { ResetCameraWithDelay(); }

RoutineHandle CameraController::ResetCameraWithDelay() {
    // A reset started during another must not remember the other's "switched off".
    if (resetRoutine_) {
        StopRoutine(resetRoutine_);
        // The enabled state is put back only if the stopped reset had switched it off; at its
        // other waits there is nothing to undo.
        if (resetHoldsDisable_) SetEnabled(resetWasEnabled_);
        resetHoldsDisable_ = false;
    }
    resetRoutine_ = StartRoutine(ResetRoutine());
    return resetRoutine_;
}

// Takes about 0.2 seconds in three waits, with the component off during the middle one. It relies
// on the routine still being resumed while its component is disabled, as the code after that wait
// switches it back on.
Routine CameraController::ResetRoutine() {
    co_await WaitSeconds(kResetDelay);
    resetWasEnabled_ = enabled();
    resetHoldsDisable_ = true;
    SetEnabled(false);
    currentYaw = resetYaw;
    currentPitch = resetPitch;
    offset = CalculateOffset();
    // The input manager holds its own yaw and pitch, which are set to the same values so the two
    // agree after the reset.
    if (auto* input = PlayerInputManager::Instance()) {
        input->cameraYaw = resetYaw;
        input->cameraPitch = resetPitch;
    }
    co_await WaitSeconds(kResetHold);
    SetEnabled(resetWasEnabled_);
    resetHoldsDisable_ = false;
    co_await WaitSeconds(kResetHold);
    resetRoutine_ = {};
}

void CameraController::Inspect(PropertyVisitor& v) {
    v("currentYaw", currentYaw);
    v("currentPitch", currentPitch);
    v("currentDistance", currentDistance);
    v("desiredDistance", desiredDistance);
    v("isInSpecialMode", isInSpecialMode);
    v("isTemporaryZoomActive", isTemporaryZoomActive);
    v("isActivelyTransitioning", isActivelyTransitioning);
    v("specialModeOffset", specialModeOffset);
}

}  // namespace sky
