/*
 * Colliders tagged "Player" set a flag on the InterstitialAdsManager instance when they enter the
 * volume and clear it when they leave; without an instance the event is dropped.
 */
#include "monetization/AdTriggerZone.h"

#include "monetization/InterstitialAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace sky {

void AdTriggerZone::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (InterstitialAdsManager* pacing = InterstitialAdsManager::Instance()) pacing->SetPlayerInAdZone(true);
}

void AdTriggerZone::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (InterstitialAdsManager* pacing = InterstitialAdsManager::Instance()) pacing->SetPlayerInAdZone(false);
}

}  // namespace sky
