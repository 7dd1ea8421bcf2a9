/*
 * Implements the skyscraper's heights and the player's presence at it, as free functions that work
 * on a SkyscraperController passed in. Enter and Exit follow the trigger events, and Check repeats
 * the test by bounds; both ways out go through Leave, which keeps the flag and the progress bar in
 * step.
 */
#include "core/SkyscraperPresence.h"

#include "core/SkyscraperController.h"
#include "hud/HeightProgressBarController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace sky::presence {
namespace {

void Leave(SkyscraperController& s) {
    s.playerInRange = false;
    auto* bar = HeightProgressBarController::Instance();
    // The bar may already show another skyscraper the player has since entered; clearing it then
    // would wipe the newer one.
    if (bar && bar->CurrentSkyscraper() == &s) bar->ClearActiveSkyscraper();
}

// Boxes meet when their centres are no further apart than the summed extents on every axis:
// extents 4 and 6 still touch at a distance of 10.
bool Touching(const Bounds& a, const Bounds& b) {
    const Vec3 d = glm::abs(a.center - b.center), e = a.extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

}  // namespace

float BottomHeight(const SkyscraperController& s) { return s.bottomPoint ? s.bottomPoint->position().y : 0.0f; }

float TopHeight(const SkyscraperController& s) {
    Transform* top = s.topPoint.Get();
    if (!top) return 0;
    float half = 0;
    if (auto* c = top->gameObject().GetComponent<Collider>()) half = c->bounds().extents.y;
    else if (auto* r = top->gameObject().GetComponent<MeshRenderer>()) half = r->bounds().extents.y;
    return top->position().y + half;
}

void Enter(SkyscraperController& s, Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    s.playerInRange = true;
    if (auto* bar = HeightProgressBarController::Instance()) bar->SetActiveSkyscraper(&s);
    else Log::Warning("HeightProgressBarController.Instance не найден!");
}

void Exit(SkyscraperController& s, Collider& other) {
    if (other.gameObject().CompareTag("Player")) Leave(s);
}

void Check(SkyscraperController& s) {
    if (!s.playerInRange) return;
    auto* own = s.GetComponent<Collider>();
    GameObject* player = s.world().FindWithTag("Player");
    auto* theirs = player ? player->GetComponent<Collider>() : nullptr;
    // A missing collider or player leaves the presence unchanged; it ends here when both boxes are
    // known and apart.
    if (own && theirs && !Touching(own->bounds(), theirs->bounds())) Leave(s);
}

}  // namespace sky::presence
