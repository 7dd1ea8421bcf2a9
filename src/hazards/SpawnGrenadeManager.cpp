/*
 * Keeps the arena stocked with grenades by recounting its own children every frame and adding one
 * when both the cap and the cooldown allow it. The recount also rebuilds activeGrenadePositions,
 * which PickPosition uses for spacing, so it has to come before a spawn. SpawnGrenade makes the
 * new grenade a child with the "Grenade" tag, which is what the next recount looks for.
 */
#include "hazards/SpawnGrenadeManager.h"

#include <string>

#include "hazards/GrenadeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/text/Format.h"

namespace sky {

void SpawnGrenadeManager::Start() {
    Log::Info("SpawnGrenadeManager запущен!");
    if (!targetBot) Log::Error("Не назначен Target Bot для гранат!");
    if (!botContactTrigger) Log::Error("Не назначен Bot Contact Trigger для гранат!");
}

// Changes state as well as counting: the position list is refilled with where the grenades are
// now, including any in flight. A tagged child without a GrenadeController uses no slot and
// reserves no space.
int SpawnGrenadeManager::CountGrenades() {
    // The manager's own grenades are its children: no walk over the whole scene every frame.
    activeGrenadePositions.clear();
    int count = 0;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeInHierarchy() || child->isDestroyed() || !child->CompareTag("Grenade")) continue;
        if (!child->GetComponent<GrenadeController>()) {
            Log::Warning("Объект с тегом 'Grenade' без компонента GrenadeController: " + child->name);
            continue;
        }
        ++count;
        activeGrenadePositions.push_back(child->transform().position());
    }
    return count;
}

void SpawnGrenadeManager::Update() {
    const int count = CountGrenades();
    if (canSpawn && count < maxGrenades) SpawnGrenade();
}

// Needs a non-empty spawnPlanes, which SpawnGrenade checks first. Returns false when the chosen
// entry is empty or when all kPlacementTries points are too close to a grenade; out is written
// only on success.
bool SpawnGrenadeManager::PickPosition(Vec3& out) {
    const Transform* plane = spawnPlanes[static_cast<size_t>(world().random.Range(0, static_cast<int>(spawnPlanes.size())))].Get();
    if (!plane) return false;
    Vec3 size;
    if (const Collider* c = plane->gameObject().GetComponent<Collider>()) {
        size = c->bounds().size();
        Log::Info("Размер плоскости из коллайдера: " + text::Shortest(size.x) + ", " + text::Shortest(size.y) + ", " +
                  text::Shortest(size.z));
    } else {
        const Vec3 s = plane->localScale();
        // Without a collider the area is taken as 10 units per unit of scale, so a local scale of
        // 2 gives a side of 20.
        size = Vec3(10 * s.x, 0, 10 * s.z);
    }
    const Vec3 at = plane->position(), right = plane->right(), forward = plane->forward();
    Random& r = world().random;
    for (int i = 0; i < kPlacementTries; ++i) {
        const float u = r.Range(-size.x / 2, size.x / 2);
        const float v = r.Range(-size.z / 2, size.z / 2);
        // The offsets follow the plane's own right and forward axes, so a plane turned about the
        // vertical is still covered along its sides. Height comes from the plane's position alone,
        // raised by 0.1.
        const Vec3 candidate(at.x + right.x * u + forward.x * v, at.y + 0.1f, at.z + right.z * u + forward.z * v);
        bool clear = true;
        // The spacing is a straight 3D distance, and a point exactly at the minimum is accepted.
        // With no grenades present the first candidate wins.
        for (const Vec3& p : activeGrenadePositions)
            if (glm::length(p - candidate) < minDistanceBetweenGrenades) {
                clear = false;
                break;
            }
        if (clear) {
            out = candidate;
            return true;
        }
    }
    return false;
}

void SpawnGrenadeManager::SpawnGrenade() {
    if (spawnPlanes.empty()) {
        Log::Warning("Нет плоскостей для спауна гранат!");
        return;
    }
    Vec3 at;
    if (!PickPosition(at)) {
        Log::Warning("Не удалось найти подходящую позицию для спауна гранаты!");
        return;  // no cooldown: the next frame tries again
    }
    GameObject* grenade = grenadePrefab ? world().Instantiate(grenadePrefab, at, Quat(1, 0, 0, 0), &gameObject()) : nullptr;
    if (!grenade) {
        Log::Error("Ошибка при создании гранаты!");
        return;
    }
    if (GrenadeController* g = grenade->GetComponent<GrenadeController>()) {
        // The prefab cannot know the arena's bot, so both references are handed over here; Throw
        // does nothing without the first, and a damaging hit needs the second.
        g->targetBot = targetBot;
        g->botContactTrigger = botContactTrigger;
    } else {
        Log::Error("У префаба гранаты нет компонента GrenadeController!");
    }
    grenade->tag = "Grenade";
    activeGrenadePositions.push_back(at);
    StartRoutine(Cooldown());
}

// The wait runs from the spawn, not from the moment a slot frees up. If the cap was full for
// longer than spawnCooldown, a grenade that disappears can be replaced as soon as the recount
// notices.
Routine SpawnGrenadeManager::Cooldown() {
    canSpawn = false;
    co_await WaitSeconds(spawnCooldown);
    canSpawn = true;
}

}  // namespace sky
