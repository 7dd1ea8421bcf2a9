/*
 * Opens the climbing question when the player enters the trigger and turns the answer into an
 * advertisement. Both buttons log the choice, hide the panel and call ShowAd; the flag passed
 * there decides whether a watched advertisement moves the player. The base class handles the
 * panel, the HUD and leaving the trigger.
 */
#include "progression/ClimbingBonusController.h"

#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace sky {

void ClimbingBonusController::Start() {
    if (!climbingTeleportLocation) Log::Error("ClimbingBonusController: climbingTeleportLocation не назначен!");
    if (!panelAssigned()) {
        Log::Error("ClimbingBonusController: Не все ссылки назначены!");
        return;
    }
    // Set only when the panel is fully assigned; until then OnTriggerEnter ignores the player.
    ready_ = true;
    HideOverlays();
}

void ClimbingBonusController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || adInProgress || !ready_) return;
    OpenInteraction(kQuestion);
}

void ClimbingBonusController::OnYesButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogClimbingReward(true, gameObject().name);
    // Hiding the panel is what ends the base routine's wait, after which it removes the button
    // listeners and clears adInProgress.
    if (confirmationOverlay) confirmationOverlay->SetActive(false);
    ShowAd(true);
}

void ClimbingBonusController::OnNoButtonClicked() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogClimbingReward(false, gameObject().name);
    if (confirmationOverlay) confirmationOverlay->SetActive(false);
    ShowAd(false);
}

void ClimbingBonusController::ShowAd(bool teleport) {
    Ref<ClimbingBonusController> self(this);
    auto onWatched = [self, teleport] {
        ClimbingBonusController* offer = self.Get();
        // After No there is nothing to grant, and the offer may have been destroyed while the
        // advertisement ran.
        if (!teleport || !offer) return;
        offer->TeleportPlayer();
        // Comes after the teleport, which still needs this object and its world.
        if (offer->oneTimeBonus) offer->world().Destroy(&offer->gameObject());
    };
    auto onFailed = [self] {
        if (ClimbingBonusController* offer = self.Get()) offer->adInProgress = false;
    };
    StartRoutine(ShowRewardedAdRoutine("ClimbingBonusController", ad_placement::kRevClimbing, onWatched, onFailed));
}

void ClimbingBonusController::TeleportPlayer() {
    GameObject* point = climbingTeleportLocation.Get();
    if (!point) {
        Log::Error("ClimbingBonusController: climbingTeleportLocation не назначен!");
        return;
    }
    GameObject* player = world().FindWithTag("Player");
    if (!player) return;
    const Vec3 to = point->transform().position();
    if (auto* cc = player->GetComponent<CharacterController>()) {
        // The controller is off while the position is written, so the jump is a plain placement
        // and not a move it takes part in.
        cc->SetEnabled(false);
        player->transform().SetPosition(to);
        cc->SetEnabled(true);
    } else {
        player->transform().SetPosition(to);
    }
}

void ClimbingBonusController::Inspect(PropertyVisitor& v) {
    v("oneTimeBonus", oneTimeBonus);
    v("adInProgress", adInProgress);
    v("climbingTeleportLocation", climbingTeleportLocation ? climbingTeleportLocation->name : std::string());
}

}  // namespace sky
