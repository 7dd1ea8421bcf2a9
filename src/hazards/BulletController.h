#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Collider;
struct Collision;

// Which axis of the projectile's model points along its flight.
enum class ForwardAxis { Forward = 0, Right = 1, Up = 2, BackwardForward = 3, BackwardRight = 4, BackwardUp = 5 };

// One projectile on a fixed ballistic curve: forward travel that drag slows, and a fall
// that gravity adds on its own. Between two frames it sweeps its sphere along the path,
// so at any speed it stops at the first solid it would have crossed. A touch on the
// player is a death; anything else but a flight volume ends it.
class BulletController : public Component {
public:
    Vec3 initialRotation{0};  // Euler degrees: an extra turn of the model
    ForwardAxis bulletForwardAxis = ForwardAxis::Forward;
    Template hitEffectPrefab;  // optional
    float hitEffectLifetime = 2;  // s
    float sweepRadius = 0.15f;    // units; the sphere collider's, when the projectile has one

    // ---- set by Initialize
    float speed = 0;        // units/s
    float maxDistance = 0;  // units
    float gravity = 0;      // units/s²
    float drag = 0;         // 1/s
    Vec3 initialPosition{0};
    Vec3 initialVelocity{0};
    Vec3 movementDirection{0};
    double travelTime = 0;  // s
    bool initialized = false;

    void Initialize(float bulletSpeed, float maxTravelDistance, float bulletGravity, float bulletDrag);
    // Where the curve puts the projectile t seconds into its flight.
    Vec3 PositionAt(double t) const;
    bool hasHit() const { return hasHit_; }

    void Awake() override { initialized = false; }
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void AlignBulletModel();
    void Hit(GameObject& other);
    float SweepRadius() const;

    bool hasHit_ = false;
};

}  // namespace sky
