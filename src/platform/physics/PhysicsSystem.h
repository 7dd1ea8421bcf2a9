#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace sky {

class Collider;
namespace detail {
class PhysicsWorld;
}

// Whether a query reports trigger colliders. UseGlobal follows PhysicsSystem::queriesHitTriggers.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

namespace physics {
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t kDefaultRaycastLayers = ~Layers::Mask(Layers::kIgnoreRaycast);
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace physics

// The physics of one world (see Physics.h for the rules). Installed by
// InstallEngineSystems; reach it with world.GetSystem<PhysicsSystem>() or through
// the static helpers of Physics, which use World::Current().
class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // What UseGlobal means for every query of this world.
    bool queriesHitTriggers = true;

    void OnFixedStep(double dt) override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // Pushes every transform change to the physics world now instead of at the next step.
    void SyncTransforms();

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = physics::kInfinity,
                 uint32_t layerMask = physics::kDefaultRaycastLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray once, nearest first; returns the count. Reuses the vector's storage.
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                   float maxDistance = physics::kInfinity, uint32_t layerMask = physics::kDefaultRaycastLayers,
                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = physics::kInfinity, uint32_t layerMask = physics::kDefaultRaycastLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the shape, in creation order; returns the count. Reuses the vector's storage.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask = physics::kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // point0 and point1 are the centres of the capsule's two caps.
    int OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius, std::vector<Collider*>& results,
                       uint32_t layerMask = physics::kAllLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    detail::PhysicsWorld& impl() { return *impl_; }
    const detail::PhysicsWorld& impl() const { return *impl_; }

private:
    std::unique_ptr<detail::PhysicsWorld> impl_;
};

}  // namespace sky
