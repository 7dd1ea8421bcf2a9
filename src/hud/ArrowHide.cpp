/*
 * Shows or hides an arrow by comparing the player's bounds with the trigger's at a fixed interval
 * of game time, without relying on trigger events. Start fills in missing references and looks for
 * the player; Update repeats that search while the shared reference is empty, then lets Refresh
 * decide. The player reference is static, so a find by one arrow serves the others.
 */
#include "hud/ArrowHide.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

// Two axis-aligned boxes meet when, on every axis, their centres are no further apart than the sum
// of their half-sizes. Extents of 1 and 2 with centres 3 apart on one axis still count as
// touching.
bool Overlap(const Bounds& a, const Bounds& b) {
    const Vec3 d = glm::abs(a.center - b.center), e = a.extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

}  // namespace

CharacterController* ArrowHide::PlayerController() { return playerController_.Get(); }

// The id is fixed here, so an arrow that moves later keeps its first position in the logs.
void ArrowHide::Awake() {
    const Vec3 p = transform().position();
    arrowId = gameObject().name + "_(" + text::Fixed(p.x, 1) + ", " + text::Fixed(p.y, 1) + ", " +
              text::Fixed(p.z, 1) + ")";
}

void ArrowHide::Start() {
    if (!targetRenderer) targetRenderer = GetComponent<MeshRenderer>();
    if (!triggerCollider) triggerCollider = GetComponent<Collider>();
    if (!targetRenderer) Log::Error("ArrowHide: нет MeshRenderer на " + gameObject().name);
    if (!triggerCollider) Log::Error("ArrowHide: нет коллайдера на " + gameObject().name);
    if (Collider* c = triggerCollider.Get()) c->isTrigger = true;
    // Worked out once: an arrow that lacks either part at this point is left as it is by every
    // later Refresh.
    hasParts_ = targetRenderer && triggerCollider;
    FindPlayer();
}

void ArrowHide::FindPlayer() {
    if (playerController_) return;
    GameObject* player = world().FindWithTag("Player");
    auto* cc = player ? player->GetComponent<CharacterController>() : nullptr;
    if (!cc) return;
    playerController_ = cc;
    // Records that a player was found at some time; it stays true after that player is gone,
    // unlike playerController_.
    initialized_ = true;
    if (debugMode) Log::Info("ArrowHide [" + arrowId + "]: игрок найден");
}

void ArrowHide::Update() {
    const double now = world().time.time;
    if (now - lastUpdateTime < updateInterval) return;
    lastUpdateTime = now;
    // The player of an earlier scene is gone after a reload.
    if (!playerController_) FindPlayer();
    Refresh();
}

void ArrowHide::Refresh() {
    MeshRenderer* renderer = targetRenderer.Get();
    Collider* trigger = triggerCollider.Get();
    CharacterController* player = playerController_.Get();
    if (!hasParts_ || !renderer || !trigger || !player) return;
    // Beyond kNearDistance the box test is skipped and the arrow counts as shown. A player 12
    // units away therefore brings back a hidden arrow even without having been seen leaving the
    // box. The distance is taken from the arrow's own position, not from the trigger's centre.
    const bool near = glm::length(player->transform().position() - transform().position()) <= kNearDistance;
    const bool show = !near || !Overlap(player->bounds(), trigger->bounds());
    if (!near && renderer->enabled()) return;
    // Only a real change gets past this, which also limits the debug log to one line per switch.
    if (renderer->enabled() == show) return;
    renderer->SetEnabled(show);
    if (debugMode)
        Log::Info("ArrowHide [" + arrowId + "]: " + (show ? "стрелка показана" : "игрок в зоне, стрелка скрыта"));
}

void ArrowHide::Inspect(PropertyVisitor& v) {
    v("arrowId", arrowId);
    v("shown", targetRenderer && targetRenderer->enabled());
    v("hasPlayer", static_cast<bool>(playerController_));
}

}  // namespace sky
