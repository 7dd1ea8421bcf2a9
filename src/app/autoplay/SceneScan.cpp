/*
 * Collects references to the components of a world in two groups with different refresh rates.
 * Update decides per frame which group is due: FindStatic refills rebirths, portals and pets, and
 * WalkDynamic refills bots, healths and panels while testing transforms. Between refreshes the
 * lists keep their Refs, so an entry may have died since and needs a test before use, as
 * FindStatic does with its managers.
 */
#include "app/autoplay/SceneScan.h"

#include <cmath>

#include "bots/BotBehavior.h"
#include "bots/BotHealth.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/ui/ModalPanel.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"

namespace sky {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

template <class T>
void Add(GameObject& g, std::vector<Ref<T>>& out) {
    for (T* c : g.GetComponents<T>()) out.emplace_back(c);
}

}  // namespace

void SceneScan::Update(World& world, int64_t frame, bool fresh) {
    walked = false;
    // Cleared on every call, so a bad transform is reported only in the frame whose walk met it.
    nonFinite.clear();
    const bool changed = fresh || world.serial() != serial_;
    serial_ = world.serial();
    // A change refreshes both groups at once and restarts this interval: after a refresh at frame
    // 1200 with no change, the next comes at 1800.
    if (changed || frame - staticAt_ >= kStaticFrames) {
        staticAt_ = frame;
        FindStatic(world);
    }
    if (changed || frame % kFrames == 0) WalkDynamic(world);
}

void SceneScan::FindStatic(World& world) {
    rebirths.clear();
    portals.clear();
    pets.clear();
    std::vector<Ref<PetManager>> managers;
    world.ForEachObject(
        [this, &managers](GameObject& g) {
            Add(g, rebirths);
            Add(g, portals);
            Add(g, managers);
        },
        true);
    for (const Ref<PetManager>& m : managers)
        if (m)
            for (PetController* p : m->GetAllPets()) pets.emplace_back(p);
}

void SceneScan::WalkDynamic(World& world) {
    walked = true;
    bots.clear();
    healths.clear();
    panels.clear();
    world.ForEachObject(
        [this](GameObject& g) {
            const Transform& t = g.transform();
            // Once one object is recorded, the emptiness test skips the checks for the rest of the
            // walk.
            if (nonFinite.empty() && (!Finite(t.localPosition()) || !Finite(t.localRotation()) || !Finite(t.localScale())))
                nonFinite = g.Path() + " at (" + text::Shortest(t.localPosition().x) + ", " +
                            text::Shortest(t.localPosition().y) + ", " + text::Shortest(t.localPosition().z) + ")";
            Add(g, bots);
            Add(g, healths);
            Add(g, panels);
        },
        true);
}

}  // namespace sky
