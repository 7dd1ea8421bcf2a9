/*
 * Takes a snapshot of the flying boss as one JSON object by reading its behaviour, its health
 * component and the shared progress bar, changing none of them. Missing health gives null values
 * rather than missing keys.
 */
#include "bots/BossDump.h"

#include "bots/BotHealth.h"
#include "bots/BotProgressBarController.h"
#include "bots/FlyingBotBehavior.h"
#include "bots/FlyingBotController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {
namespace {
using Json = nlohmann::ordered_json;
// Goes through the shortest decimal text, so 0.1f is dumped as 0.1 and not as 0.10000000149011612.
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json BossDumpSection(World& world) {
    FlyingBotBehavior* boss = world.FindObjectOfType<FlyingBotBehavior>();
    if (!boss) return nullptr;
    const BotHealth* health = boss->GetComponent<BotHealth>();
    const Vec3 p = boss->transform().position();
    Json s = Json::object();
    s["name"] = boss->gameObject().name;
    // Zero life outranks the behaviour's own state; without a health component that state is used
    // as it is.
    s["state"] = health && !health->IsAlive() ? "Dead" : FlyingBotStateName(boss->currentState);
    s["chaseState"] = FlyingBotChaseStateName(boss->currentChaseState);
    s["health"] = health ? Json(Num(health->currentHealth)) : Json(nullptr);
    s["maxHealth"] = health ? Json(Num(health->maxHealth)) : Json(nullptr);
    s["position"] = Json::array({Num(p.x), Num(p.y), Num(p.z)});
    const BotProgressBarController* bar = BotProgressBarController::Instance();
    // The bar is a single shared instance, so it must also be bound to this boss's health.
    s["healthBarShown"] = bar && bar->IsProgressUIActive() && bar->botHealth.Get() == health;
    return s;
}

}  // namespace sky
