/*
 * Searches the world by component type and builds one JSON object from what it finds: a bullet
 * count, a grenade count and a list of machines, guns before bombs. The ordered JSON type keeps
 * keys in insertion order, so the order of the assignments is the order in the output.
 */
#include "hazards/ProjectilesDump.h"

#include "hazards/BombMachineController.h"
#include "hazards/BulletController.h"
#include "hazards/GrenadeController.h"
#include "hazards/GunMachineController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {
namespace {
using Json = nlohmann::ordered_json;

// The firing state is passed in because IsFiring is protected in ProjectileMachine; the caller
// knows the concrete type.
Json Machine(const ProjectileMachine& m, const char* kind, bool firing) {
    Json j = Json::object();
    j["name"] = m.gameObject().name;
    j["kind"] = kind;
    j["firing"] = firing;
    j["shotsFired"] = m.shotsFired;
    return j;
}
}  // namespace

nlohmann::ordered_json ProjectilesDumpSection(World& world) {
    int count = 0;
    for (BulletController* b : world.FindObjectsOfType<BulletController>()) count += !b->gameObject().isDestroyed();
    // An exploded grenade can remain in the world, hidden, until its effect ends, so hasExploded
    // is checked as well as destruction.
    int grenades = 0;
    for (GrenadeController* g : world.FindObjectsOfType<GrenadeController>())
        grenades += !g->hasExploded && !g->gameObject().isDestroyed();
    Json machines = Json::array();
    for (GunMachineController* m : world.FindObjectsOfType<GunMachineController>()) machines.push_back(Machine(*m, "gun", true));
    for (BombMachineController* m : world.FindObjectsOfType<BombMachineController>())
        machines.push_back(Machine(*m, "bomb", m->isActive));
    Json s = Json::object();
    s["count"] = count;
    s["grenades"] = grenades;
    s["machines"] = std::move(machines);
    return s;
}

}  // namespace sky
