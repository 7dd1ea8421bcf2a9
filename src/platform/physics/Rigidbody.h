#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

namespace detail {
class PhysicsWorld;
}

enum class ForceMode : uint8_t {
    Force,           // newtons, over the coming step
    Impulse,         // newton-seconds, at once
    Acceleration,    // m/s², over the coming step, whatever the mass
    VelocityChange,  // m/s, at once, whatever the mass
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

// A simulated body. The colliders on its object and on its descendants (that have no
// body of their own) form its shape. The centre of mass is the object's origin.
// Angular velocity is in radians per second about world axes. A dynamic body owns
// its transform: setting the transform teleports it. A kinematic body follows its
// transform and still pushes dynamic bodies and raises trigger messages.
class Rigidbody : public Component {
public:
    Rigidbody();

    float mass = 1;
    float drag = 0;            // v *= 1 / (1 + drag * dt) every step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;  // off: no contacts, no trigger messages
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Teleports the body (same as setting the transform).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void WakeUp();
    // Increasing in creation order.
    uint64_t bodyId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    int32_t slot_ = -1;
    uint64_t id_;
    // Kept while the body is not simulated and handed over when it is.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
};

}  // namespace sky
