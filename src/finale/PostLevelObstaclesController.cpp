/*
 * Measures the distance from the falling player to this obstacle every frame and reports to
 * PostLevelController once it is within detectionBoundary. Enabling looks up the controller,
 * collider and player and computes that reach. isProcessed limits the obstacle to one encounter
 * until it is enabled or reset, and the controller's isSlowingTime keeps two encounters from
 * overlapping.
 */
#include "finale/PostLevelObstaclesController.h"

#include "finale/PostLevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace sky {

void PostLevelObstaclesController::Awake() {
    objectCollider = GetComponent<Collider>();
    if (!objectCollider) Log::Error("[PostLevelObstaclesController] На объекте нет коллайдера!");
}

void PostLevelObstaclesController::OnEnable() {
    isProcessed = false;
    // Without a controller the old boundary stays, which does no harm because Update returns early
    // in that case.
    if (FindReferences()) detectionBoundary = CalculateDetectionBoundary();
}

// Only a missing controller gives false. A missing collider or player is logged, and Update checks
// for both again.
bool PostLevelObstaclesController::FindReferences() {
    levelController = world().FindObjectOfType<PostLevelController>(true);
    if (!levelController) {
        Log::Error("[PostLevelObstaclesController] Не найден PostLevelController на сцене!");
        return false;
    }
    objectCollider = GetComponent<Collider>();
    if (!objectCollider) Log::Error("[PostLevelObstaclesController] На объекте нет коллайдера!");
    GameObject* player = world().FindWithTag("Player");
    playerTransform = player ? &player->transform() : nullptr;
    if (!player) Log::Error("[PostLevelObstaclesController] Не найден игрок на сцене!");
    return true;
}

float PostLevelObstaclesController::CalculateDetectionBoundary() const {
    const PostLevelController* controller = levelController.Get();
    const Collider* collider = objectCollider.Get();
    if (!collider) return controller ? controller->slowdownDistance : 3;
    // Extents of (2, 1, 2) have length 3, so with a slowdown distance of 5 the reach is 8. A
    // length of 0.1 or less counts as 2 and gives 7.
    const float e = glm::length(collider->bounds().extents);
    return (e <= 0.1f ? 2 : e) + (controller ? controller->slowdownDistance : 0);
}

void PostLevelObstaclesController::ResetProcessedFlag() {
    isProcessed = false;
    FindReferences();
}

void PostLevelObstaclesController::ResetAndRecalculateDetection() {
    // The collider is measured again, but the references stay those found earlier.
    // PostLevelObstaclesDestroy calls this when its object is disabled.
    isProcessed = false;
    detectionBoundary = CalculateDetectionBoundary();
}

void PostLevelObstaclesController::Update() {
    firstFrameProcessed = true;
    PostLevelController* controller = levelController.Get();
    Transform* player = playerTransform.Get();
    // An obstacle passed over during another encounter is not marked, so it is tested again once
    // time runs normally.
    if (isProcessed || !controller || !player || controller->isSlowingTime) return;
    Collider* collider = objectCollider.Get();
    if (!collider) {
        if (!warnedNoCollider_) Log::Warning("[PostLevelObstaclesController] Нет коллайдера у " + gameObject().name);
        warnedNoCollider_ = true;
        return;
    }
    if (glm::distance(player->position(), collider->bounds().center) <= detectionBoundary) {
        // Marked before the call: the player is still within reach when the encounter ends and
        // would start it again.
        isProcessed = true;
        controller->HandleObstacleCollision(this);
    }
}

void PostLevelObstaclesController::Inspect(PropertyVisitor& v) {
    v("isProcessed", isProcessed);
    v("detectionBoundary", detectionBoundary);
}

}  // namespace sky
