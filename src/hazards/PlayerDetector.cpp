/*
 * Filters trigger entries by the "Player" tag and forwards matches to the grenade, doing nothing
 * when that reference is empty.
 */
#include "hazards/PlayerDetector.h"

#include "hazards/GrenadeController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace sky {

void PlayerDetector::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GrenadeController* grenade = grenadeController.Get()) grenade->OnPlayerDetected();
}

}  // namespace sky
