#pragma once
#include "platform/core/Component.h"

namespace sky {

class Collider;
class PostLevelController;

// Watches the falling player and starts the finale's encounter with this obstacle
// once the player is within reach: the obstacle's own size (its collider's
// centre-to-corner distance, 2 for a tiny one) plus the finale's slowdown distance.
class PostLevelObstaclesController : public Component {
public:
    float detectionRadius = 3;  // world units; not read

    // ---- run-time state
    bool isProcessed = false;  // this obstacle has started its encounter
    Ref<Transform> playerTransform;
    Ref<PostLevelController> levelController;
    Ref<Collider> objectCollider;
    float detectionBoundary = 0;  // world units
    bool firstFrameProcessed = false;

    // Ready for a new encounter, with the references looked up again.
    void ResetProcessedFlag();
    // Ready for a new encounter, with the reach computed again.
    void ResetAndRecalculateDetection();
    float CalculateDetectionBoundary() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    bool FindReferences();

    bool warnedNoCollider_ = false;
};

}  // namespace sky
