#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace sky {

class BulletController;

// A flat marker on the ground where a falling bomb is expected to land, placed once
// from an assumed speed, gravity and drag (not the bomb's own), and removed with the bomb.
class BombShadow : public Component {
public:
    Template shadowPrefab;
    float heightOffset = 0.1f;    // units above the surface
    float maxRayDistance = 100;   // units
    uint32_t surfaceLayers = physics::kAllLayers;
    float shadowScale = 0.5f;

    // ---- run-time state
    Ref<GameObject> shadowInstance;
    Ref<BulletController> bulletController;
    bool shadowPositioned = false;
    bool isBulletInitialized = false;
    Vec3 bulletVelocity{0};
    float bulletGravity = 9.8f;  // assumed by the prediction
    float bulletDrag = 0.1f;     // assumed by the prediction

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceShadow();
    void Hide();

    uint64_t startVersion_ = 0;
};

}  // namespace sky
