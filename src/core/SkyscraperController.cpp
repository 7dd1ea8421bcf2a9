/*
 * Measures a skyscraper's bottom and top and tracks whether the player is at it. The trigger
 * callbacks set and clear playerInRange, and FixedUpdate compares the bounds again to clear it
 * when the two no longer meet.
 */
#include "core/SkyscraperController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace sky {
float SkyscraperController::BottomHeight() const {
    const Transform* bottom = bottomPoint.Get();
    return bottom ? bottom->position().y : 0.0f;
}

// Adds half the object's height to the top point: y = 120 with a vertical extent of 5 gives 125.
// The collider's bounds come before the renderer's; with neither, the point's own y is used.
float SkyscraperController::TopHeight() const {
    const Transform* top = topPoint.Get();
    if (!top) return 0;
    float half = 0;
    if (auto* collider = GetComponent<Collider>()) half = collider->bounds().extents.y;
    else if (auto* mesh = GetComponent<MeshRenderer>()) half = mesh->bounds().extents.y;
    return top->position().y + half;
}

void SkyscraperController::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    playerInRange = true;
    // Remembered so that FixedUpdate can compare bounds without a new search.
    playerCollider_ = Ref<Collider>(&other);
    // The height progress bar takes the skyscraper from here once the scene has one.
    Log::Warning("HeightProgressBarController.Instance не найден!");
}

void SkyscraperController::OnTriggerExit(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    Leave();
}

void SkyscraperController::Leave() { playerInRange = false; }

void SkyscraperController::FixedUpdate() {
    // Leaves early while the player is away, sparing the component lookup.
    if (!playerInRange) return;
    auto* own = GetComponent<Collider>();
    Collider* theirs = playerCollider_.Get();
    // Touching faces count as touching.
    if (!own || !theirs || !own->bounds().Intersects(theirs->bounds())) Leave();
}

void SkyscraperController::Inspect(PropertyVisitor& v) {
    v("skyscraperName", skyscraperName);
    v("playerInRange", playerInRange);
}

}  // namespace sky
