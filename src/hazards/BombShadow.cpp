/*
 * Predicts a landing point once and lays a marker there. Start creates the marker at the bomb's
 * position; Update waits for the transform to change, takes the flight direction and calls
 * PlaceShadow, which finds the ground with downward rays and works out the drift. shadowPositioned
 * ends this after one attempt, even if no surface was found. The marker is an object of its own,
 * so OnDestroy has to remove it.
 */
#include "hazards/BombShadow.h"

#include <cmath>

#include "hazards/BulletController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/RaycastHit.h"

namespace sky {
namespace {
constexpr float kAssumedSpeed = 20;  // units/s

bool PassesThrough(const RaycastHit& hit) { return hit.CompareTag("Player") || hit.CompareTag("FlyingZone"); }
}  // namespace

void BombShadow::Start() {
    bulletController = GetComponent<BulletController>();
    // A later version that differs from this one tells Update that the bomb has been moved or
    // turned since.
    startVersion_ = transform().version();
    if (!shadowPrefab) {
        Log::Error("[BombShadow] Префаб тени не назначен!");
        return;
    }
    GameObject* marker = world().Instantiate(shadowPrefab, transform().position(), math::Euler(90, 0, 0));
    if (!marker) return;
    marker->transform().SetLocalScale(Vec3(shadowScale, shadowScale, 1));
    shadowInstance = marker;
}

void BombShadow::Update() {
    if (shadowPositioned || !shadowInstance) return;
    // Wait for the first frame in which the machine has launched the bomb.
    if (!bulletController) bulletController = GetComponent<BulletController>();
    if (!bulletController) return;
    const Vec3 p = transform().position();
    // A bomb exactly at the world origin also counts as not launched yet.
    if (p == Vec3(0) || transform().version() == startVersion_) return;
    isBulletInitialized = true;
    bulletVelocity = transform().forward() * kAssumedSpeed;
    PlaceShadow();
    shadowPositioned = true;
}

void BombShadow::Hide() {
    if (GameObject* marker = shadowInstance.Get()) marker->SetActive(false);
}

void BombShadow::PlaceShadow() {
    auto* physics = world().GetSystem<PhysicsSystem>();
    GameObject* marker = shadowInstance.Get();
    if (!physics || !marker) return;
    const Vec3 from = transform().position();
    RaycastHit hit;
    if (!physics->Raycast(from, Vec3(0, -1, 0), hit, maxRayDistance, surfaceLayers)) {
        Log::Info("[BombShadow] Первый луч не попал ни в одну поверхность");
        Hide();
        return;
    }
    if (PassesThrough(hit)) {
        // Under the player or the flight volume: the surface below it.
        RaycastHit below;
        // Starts 0.1 below the first hit so as not to strike the same point again. Just one such
        // surface is looked through; a second one hides the marker.
        if (!physics->Raycast(hit.point - Vec3(0, 0.1f, 0), Vec3(0, -1, 0), below, maxRayDistance, surfaceLayers) ||
            PassesThrough(below)) {
            Hide();
            return;
        }
        hit = below;
    }
    const float drop = from.y - hit.point.y;
    // Time to fall from rest, ignoring any vertical launch speed: a drop of 19.6 at gravity 9.8
    // takes 2 seconds.
    const float t = bulletGravity > 0 && drop > 0 ? std::sqrt(2 * drop / bulletGravity) : 0.0f;
    if (!(t > 0)) return;
    const float k = std::exp(-t * bulletDrag);
    // With t = 2 and drag 0.1, k is about 0.82, so a horizontal speed of 20 drifts about 32.7
    // units. The height is that of the surface under the bomb now, not at the landing point.
    marker->transform().SetPosition(
        Vec3(from.x + bulletVelocity.x * t * k, hit.point.y + heightOffset, from.z + bulletVelocity.z * t * k));
    marker->SetActive(true);
}

void BombShadow::OnDestroy() {
    if (GameObject* marker = shadowInstance.Get()) world().Destroy(marker);
}

}  // namespace sky
