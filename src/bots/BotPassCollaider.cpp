/*
 * Switches off collisions between its own collider and those of the bots, pair by pair. One
 * delayed pass handles the bots present at that moment, and OnCollisionEnter handles later ones at
 * their first touch.
 */
#include "bots/BotPassCollaider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "progression/PortalController.h"

namespace sky {
namespace {
constexpr double kFirstPassDelay = 0.1;  // s: the scene's bots exist by then
}

void BotPassCollaider::Start() {
    myCollider = GetComponent<Collider>();
    // Without a collider there is nothing to pair, so the pass is not started and OnCollisionEnter
    // returns early as well.
    if (!myCollider) {
        Log::Error("BotPassCollaider требует компонент Collider!");
        return;
    }
    StartRoutine(IgnoreBotsLater());
}

Routine BotPassCollaider::IgnoreBotsLater() {
    co_await WaitSeconds(kFirstPassDelay);
    for (GameObject* bot : world().FindGameObjectsWithTag("Bot")) IgnoreBot(*bot);
}

void BotPassCollaider::IgnoreBot(GameObject& bot) {
    Collider* mine = myCollider.Get();
    if (!mine) return;
    // Inactive children are searched too, but disabled colliders are skipped. Objects with a
    // PortalController keep colliding even when they belong to a bot.
    for (Collider* c : bot.GetComponentsInChildren<Collider>(true))
        if (c->enabled() && !c->gameObject().GetComponent<PortalController>()) Physics::IgnoreCollision(*mine, *c);
}

void BotPassCollaider::OnCollisionEnter(const Collision& collision) {
    if (!myCollider) return;
    GameObject* other = collision.gameObject();
    if (other && other->CompareTag("Bot") && !other->GetComponent<PortalController>()) IgnoreBot(*other);
}

}  // namespace sky
