/*
 * Passes the player's entry and exit on to the rebirth station, which owns the panel. Start looks
 * for the station on this object and its parents when none was assigned; if there is still none,
 * it logs an error and both handlers do nothing.
 */
#include "progression/RebirthBonusCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "progression/RebirthController.h"

namespace sky {

void RebirthBonusCollider::Start() {
    if (!rebirthController) rebirthController = GetComponentInParent<RebirthController>();
    if (!rebirthController) Log::Error("RebirthBonusCollider: RebirthController не найден!");
}

void RebirthBonusCollider::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (RebirthController* station = rebirthController.Get()) station->ShowRebirthUI();
}

void RebirthBonusCollider::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (RebirthController* station = rebirthController.Get()) station->HideRebirthUI();
}

}  // namespace sky
