#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace sky {

class BotHealth;
class Light;
class Material;
class Mesh;
class Transform;

// A spotlight that tracks a boss with a visible cone of light, and goes out when the
// boss dies. The cone follows the light's angle and range as they change.
class LightFollow : public Component {
public:
    Ref<Transform> targetTransform;
    Ref<Light> spotLight;  // else the light on the same object
    bool followTarget = true;
    float rotationSpeed = 5;
    Ref<GameObject> lightBeamMesh;  // made when unassigned
    Color beamColor{1, 1, 1, 0.2f};
    Ref<BotHealth> targetBotHealth;  // else the one on the target

    // ---- run-time state
    std::shared_ptr<Material> beamMaterial;
    float lastSpotAngle = 0;
    float lastRange = 0;
    bool botIsAlive = true;
    int coneBuilds = 0;  // how often the cone was built, for tests

    static constexpr int kConeSegments = 24;

    // Apex at the origin, a rim of kConeSegments at `range` along +Z, no base.
    static std::shared_ptr<Mesh> BuildCone(float spotAngle, float range);

    void SetBotTarget(Transform* target);
    void EnableFollowing(bool enable) { followTarget = enable; }
    void SetRotationSpeed(float speed);
    void HandleBotDeath();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(BotHealth* health);
    void Unsubscribe();
    void RebuildCone();

    EventToken deathToken_;
    Ref<BotHealth> subscribed_;
    std::shared_ptr<Mesh> cone_;
};

}  // namespace sky
