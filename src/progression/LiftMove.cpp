/*
 * Carries the player by making their transform a child of the platform, and gives the old parent
 * back on exit or disable. Arrival at the target just sets a flag. While it is set and nobody is
 * aboard, FixedUpdate asks for the delayed return, and boarding cancels that wait.
 */
#include "progression/LiftMove.h"

#include "platform/core/GameObject.h"

namespace sky {

void LiftMove::FixedUpdate() {
    LiftBase::FixedUpdate();
    if (awaitingReturn_ && !hasPlayerAboard()) ReturnAfterDelay();
}

void LiftMove::OnDisable() {
    // A platform that disappears must not take the player with it.
    ReleasePlayer();
    LiftBase::OnDisable();
}

void LiftMove::OnPlayerEnteredTrigger(GameObject& player) {
    Transform& t = player.transform();
    if (playerTransform.Get() != &t) {
        playerParent = t.parent();
        playerTransform = &t;
        t.SetParent(&transform(), true);
    }
    // Someone aboard again: the return waits until they step off.
    CancelReturn();
    if (!autoMove && !isMoving) HeadToTarget();
}

void LiftMove::OnPlayerExitedTrigger(GameObject& player) {
    if (playerTransform.Get() == &player.transform()) ReleasePlayer();
}

void LiftMove::ReleasePlayer() {
    Transform* t = playerTransform.Get();
    if (!t) return;
    t->SetParent(playerParent.Get(), true);
    playerTransform.Reset();
    playerParent.Reset();
}

void LiftMove::OnArrived(bool wasReturning) {
    Stop();
    awaitingReturn_ = !wasReturning && returnToStart;
}

void LiftMove::OnReturnWaitEnded() {
    // Both conditions are tested again when the wait ends. Clearing the flag before leaving stops
    // FixedUpdate from asking for another return during the trip back.
    if (hasPlayerAboard() || !awaitingReturn_) return;
    awaitingReturn_ = false;
    HeadToStart();
}

}  // namespace sky
