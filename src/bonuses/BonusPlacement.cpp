/*
 * Finds places for new bonuses by trial. A caller takes the positions already in use from
 * TaggedPositions, draws a candidate with RandomPosition and keeps it if FarFromAll accepts it,
 * otherwise it draws again. Nothing is stored here between calls, and the random sequence belongs
 * to the caller.
 */
#include "bonuses/BonusPlacement.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace sky::bonusplace {

Vec3 RandomPosition(Random& random, const std::vector<Ref<Transform>>& surfaces, float heightOffset,
                    std::string_view logPrefix, int& surface) {
    surface = -1;
    if (surfaces.empty()) return Vec3(0);
    // The pick indexes the vector unchecked, so this relies on the integer Range leaving out its
    // upper bound.
    const int pick = random.Range(0, static_cast<int>(surfaces.size()));
    Transform* t = surfaces[static_cast<size_t>(pick)].Get();
    // The zero vector is no real place here; callers must test surface for -1 before using the
    // result.
    if (!t) return Vec3(0);
    surface = pick;
    const Vec3 origin = t->position();
    const Collider* collider = t->gameObject().GetComponent<Collider>();
    if (!collider) {
        Log::Error(std::string(logPrefix) + ": У плоскости " + t->gameObject().name + " нет коллайдера");
        return origin + Vec3(0, heightOffset, 0);
    }
    const Bounds b = collider->bounds();
    const float x = random.Range(b.min().x, b.max().x);
    const float z = random.Range(b.min().z, b.max().z);
    return Vec3(x, origin.y + heightOffset, z);
}

std::vector<Vec3> TaggedPositions(World& world, std::string_view tag, std::string_view nameFilter) {
    std::vector<Vec3> out;
    for (GameObject* g : world.FindGameObjectsWithTag(tag)) {
        if (!g->activeInHierarchy() || g->isDestroyed()) continue;
        if (!nameFilter.empty() && g->name.find(nameFilter) == std::string::npos) continue;
        out.push_back(g->transform().position());
    }
    return out;
}

// A point exactly minDistance away is accepted, and so is any point when taken is empty.
bool FarFromAll(const Vec3& p, const std::vector<Vec3>& taken, float minDistance) {
    for (const Vec3& q : taken)
        if (glm::length(p - q) < minDistance) return false;
    return true;
}

}  // namespace sky::bonusplace
