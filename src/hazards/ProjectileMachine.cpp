/*
 * Turns a fire point back and forth and launches projectiles from it on a timer. Update sweeps
 * first and fires second, so a shot leaves along the direction set in the same frame. Start
 * records the resting rotation that Sweep builds on, and must run before the first sweep. FireStep
 * keeps the schedule in nextFireTime and the burst fields, while Fire creates the shot and hands
 * its flight settings to BulletController.
 */
#include "hazards/ProjectileMachine.h"

#include <string>

#include "hazards/BulletController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace sky {
namespace {
// Frame times add up with rounding: a shot due now must not slip to the next frame.
constexpr double kTimeSlack = 1e-6;  // s
}  // namespace

void ProjectileMachine::Start() {
    const std::string prefix = LogPrefix();
    if (!firePoint) Log::Error(prefix + "точка появления снаряда не указана!");
    if (!bulletPrefab) Log::Error(prefix + "префаб снаряда не назначен!");
    const Transform* point = firePoint.Get();
    // The sweep angles are offsets from this rotation, so the limits are relative to how the fire
    // point was placed.
    initialRotation = point ? point->localRotation() : Quat(1, 0, 0, 0);
}

// Leaves nextFireTime alone, so the fire rate still limits the first shot after a reset.
void ProjectileMachine::ResetBurst() {
    currentBurstCount = 0;
    isBurstPaused = false;
}

void ProjectileMachine::Update() {
    if (enableRotation && firePoint) Sweep(world().time.dt());
    if (!IsFiring()) return;
    FireStep(world().time.time);
}

// Each axis moves by the same step and is clamped at its limit before turning back, dropping any
// overshoot. At 10 degrees/s and a 0.1 s frame, a yaw of 29.5 would reach 30.5, is set to 30, and
// goes to 29 on the next frame. The left and down limits are stored as positive sizes and negated
// here.
void ProjectileMachine::Sweep(float dt) {
    const float s = rotationSpeed * dt;
    float& yaw = currentRotationAngles.y;
    float& pitch = currentRotationAngles.x;
    if (isRotatingRight) {
        yaw += s;
        if (yaw >= maxRightAngle) {
            yaw = maxRightAngle;
            isRotatingRight = false;
        }
    } else {
        yaw -= s;
        if (yaw <= -maxLeftAngle) {
            yaw = -maxLeftAngle;
            isRotatingRight = true;
        }
    }
    if (isRotatingUp) {
        pitch += s;
        if (pitch >= maxUpAngle) {
            pitch = maxUpAngle;
            isRotatingUp = false;
        }
    } else {
        pitch -= s;
        if (pitch <= -maxDownAngle) {
            pitch = -maxDownAngle;
            isRotatingUp = true;
        }
    }
    // Pitch about X first, then yaw about the fixed Y axis.
    const Quat r = math::AngleAxis(yaw, Vec3(0, 1, 0)) * math::AngleAxis(pitch, Vec3(1, 0, 0));
    firePoint->SetLocalRotation(initialRotation * r);
}

void ProjectileMachine::FireStep(double now) {
    // A rate of zero or less gives a gap of 1e9 s, not a division by zero. nextFireTime starts at
    // 0, so one shot can still go out first.
    const double interval = fireRate > 0 ? 1.0 / fireRate : 1e9;
    if (fireMode == FireMode::Continuous) {
        if (now + kTimeSlack < nextFireTime) return;
        Fire();
        // Counted from the current frame, not from the time the shot was due, so a long frame
        // delays later shots and does not cause a catch-up volley.
        nextFireTime = now + interval;
        return;
    }
    if (isBurstPaused) {
        if (now + kTimeSlack >= burstPauseEndTime) ResetBurst();  // no shot in the frame the pause ends
        return;
    }
    if (now + kTimeSlack < nextFireTime) return;
    Fire();
    ++currentBurstCount;
    nextFireTime = now + interval;
    // With one shot per second, a burst of 3 and a 1 s delay, shots at 0, 1 and 2 s set the pause
    // to end at 3 s. The frame at 3 s only resets the burst, and the next one fires.
    if (currentBurstCount >= burstCount) {
        isBurstPaused = true;
        burstPauseEndTime = now + burstDelay;
    }
}

void ProjectileMachine::Fire() {
    Transform* point = firePoint.Get();
    if (!point || !bulletPrefab) {
        // loggedMissing_ keeps this to one warning per machine, as FireStep comes back here at the
        // fire rate.
        if (!loggedMissing_) Log::Warning(std::string(LogPrefix()) + "нечем стрелять, выстрел пропущен");
        loggedMissing_ = true;
        return;
    }
    GameObject* shot = world().Instantiate(bulletPrefab, point->position(), point->rotation());
    if (!shot) return;
    ++shotsFired;
    if (BulletController* bullet = shot->GetComponent<BulletController>()) {
        bullet->Initialize(bulletSpeed, maxDistance, bulletGravity, dragFactor);
        return;
    }
    Log::Error(std::string(LogPrefix()) + "у префаба снаряда нет компонента BulletController!");
    // Fallback for a prefab without a BulletController: it gets only a starting velocity, and the
    // distance, gravity and drag settings are not applied. The shot has already been counted.
    if (Rigidbody* rb = shot->GetComponent<Rigidbody>()) rb->SetVelocity(point->forward() * bulletSpeed);
}

void ProjectileMachine::Inspect(PropertyVisitor& v) {
    v("bulletSpeed", bulletSpeed);
    v("fireRate", fireRate);
    v("maxDistance", maxDistance);
    v("enableRotation", enableRotation);
    v("currentBurstCount", currentBurstCount);
    v("isBurstPaused", isBurstPaused);
    v("shotsFired", shotsFired);
}

}  // namespace sky
