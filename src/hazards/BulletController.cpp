/*
 * Flies a shot along a path computed from its launch values and ends it at a hit or at its range.
 * Initialize must run after the object has been placed and turned, because it reads the start and
 * direction from the transform; until then Update does nothing. Each frame Update finds the
 * position for the total travel time and sweeps a sphere towards it. The sweep, the trigger
 * message and the collision message all lead to Hit, where hasHit_ lets one of them count.
 */
#include "hazards/BulletController.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"
#include "save/GameDeathController.h"
#include "save/GameSavePoint.h"

namespace sky {

void BulletController::Initialize(float bulletSpeed, float maxTravelDistance, float bulletGravity, float bulletDrag) {
    speed = bulletSpeed;
    maxDistance = maxTravelDistance;
    gravity = bulletGravity;
    drag = bulletDrag;
    movementDirection = transform().forward();
    // The flight direction is fixed above; these turns change only how the model looks.
    if (initialRotation != Vec3(0)) transform().Rotate(initialRotation, Space::Self);
    AlignBulletModel();
    initialPosition = transform().position();
    initialVelocity = movementDirection * speed;
    travelTime = 0;
    initialized = true;
}

// Turns the model's chosen axis onto the flight direction, on top of initialRotation. A model
// built along its up axis, for example, is pitched 90 degrees about X, which carries up onto
// forward.
void BulletController::AlignBulletModel() {
    switch (bulletForwardAxis) {
        case ForwardAxis::Forward: break;
        case ForwardAxis::Right: transform().Rotate(Vec3(0, -90, 0), Space::Self); break;
        case ForwardAxis::Up: transform().Rotate(Vec3(90, 0, 0), Space::Self); break;
        case ForwardAxis::BackwardForward: transform().Rotate(Vec3(0, 180, 0), Space::Self); break;
        case ForwardAxis::BackwardRight: transform().Rotate(Vec3(0, 90, 0), Space::Self); break;
        case ForwardAxis::BackwardUp: transform().Rotate(Vec3(-90, 0, 0), Space::Self); break;
    }
}

// Worked out afresh from the launch point instead of added up frame by frame, so frame length does
// not alter the path. With speed 20, drag 0.1 and gravity 9.8, after 2 seconds the shot is about
// 32.7 units forward and 19.6 down.
Vec3 BulletController::PositionAt(double t) const {
    const float len = glm::length(initialVelocity);
    // A shot with no speed has no direction; the zero vector avoids a division by zero and leaves
    // just the fall.
    const Vec3 d = len > 0.00001f ? initialVelocity / len : Vec3(0);
    const double k = std::exp(-static_cast<double>(drag) * t);
    const double forward = speed * k * t;
    const double fall = 0.5 * gravity * t * t;
    return initialPosition + d * static_cast<float>(forward) - Vec3(0, static_cast<float>(fall), 0);
}

float BulletController::SweepRadius() const {
    if (const auto* sphere = GetComponent<SphereCollider>()) {
        // The largest axis scale counts: a radius of 0.5 under a scale of (1, 2, 1) sweeps with 1.
        // The fallback sweepRadius is used unscaled.
        const Vec3 s = glm::abs(transform().lossyScale());
        return sphere->radius * std::max(s.x, std::max(s.y, s.z));
    }
    return sweepRadius;
}

void BulletController::Update() {
    if (!initialized || hasHit_) return;
    travelTime += world().time.deltaTime;
    const Vec3 from = transform().position();
    const Vec3 to = PositionAt(travelTime);
    const Vec3 path = to - from;
    const float length = glm::length(path);
    // Swept, not stepped: a thin wall between two frames still stops the shot. Trigger
    // volumes are left to the trigger messages.
    if (length > 0) {
        if (auto* physics = world().GetSystem<PhysicsSystem>()) {
            RaycastHit hit;
            if (physics->SphereCast(from, SweepRadius(), path / length, hit, length, physics::kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore)) {
                if (GameObject* other = hit.gameObject()) {
                    // Moved to the point of contact first, because Hit spawns its effect at the
                    // shot's own position.
                    transform().SetPosition(from + path / length * hit.distance);
                    Hit(*other);
                    return;
                }
            }
        }
    }
    transform().SetPosition(to);
    // Range is the straight line from the launch point with the fall included: 30 units forward
    // and 40 down count as 50.
    if (glm::length(to - initialPosition) >= maxDistance) world().Destroy(&gameObject());
}

void BulletController::OnTriggerEnter(Collider& other) { Hit(other.gameObject()); }

void BulletController::OnCollisionEnter(const Collision& c) {
    if (GameObject* other = c.gameObject()) Hit(*other);
}

void BulletController::Hit(GameObject& other) {
    // Several messages can arrive for one impact; without this the effect and the player's death
    // could be triggered more than once.
    if (hasHit_ || gameObject().isDestroyed()) return;
    // Tested before hasHit_ is set, so that passing through the volume does not use up the shot's
    // one hit.
    if (other.CompareTag("FlyingZone")) return;  // the boss's flight volume: fly on
    hasHit_ = true;
    if (hitEffectPrefab) {
        // The effect is a separate object with its own delayed removal, so it outlasts the shot
        // destroyed below.
        if (GameObject* fx = world().Instantiate(hitEffectPrefab, transform().position(), Quat(1, 0, 0, 0)))
            world().Destroy(fx, hitEffectLifetime);
    }
    if (other.CompareTag("Player")) {
        Log::Info("BulletController: попадание в игрока");
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommonSound("BulletHit");
        if (GameDeathController* death = GameDeathController::Instance()) {
            GameSavePoint::ResetAfterLoad(world());
            death->HandlePlayerDeath(false, false);
        }
    }
    // Reached for the player and for other objects alike: whatever counts as a hit ends the shot.
    world().Destroy(&gameObject());
}

void BulletController::Inspect(PropertyVisitor& v) {
    v("speed", speed);
    v("maxDistance", maxDistance);
    v("travelTime", travelTime);
    v("initialized", initialized);
}

}  // namespace sky
