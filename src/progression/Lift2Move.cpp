/*
 * Adds a delayed start and a timed return to the base lift. Entering the trigger or an automatic
 * start goes through StartAfterDelay; leaving mid-trip or arriving schedules the return.
 */
#include "progression/Lift2Move.h"

namespace sky {

void Lift2Move::OnDisable() {
    // A start still pending must not set a disabled lift moving.
    CancelInvoke(startMovingCoroutine);
    LiftBase::OnDisable();
}

void Lift2Move::StartAfterDelay() {
    if (moveStartDelay <= 0) {
        HeadToTarget();
        return;
    }
    // Stepping on again keeps the running countdown.
    if (IsInvoking(startMovingCoroutine)) return;
    Ref<Lift2Move> self(this);
    startMovingCoroutine = Invoke(
        [self] {
            if (Lift2Move* lift = self.Get()) lift->HeadToTarget();
        },
        moveStartDelay);
}

void Lift2Move::OnPlayerEnteredTrigger(GameObject&) {
    if (!isMoving) StartAfterDelay();
}

void Lift2Move::OnPlayerExitedTrigger(GameObject&) {
    if (returnToStart && isMoving && !isReturning) ReturnAfterDelay();
}

void Lift2Move::OnArrived(bool wasReturning) {
    Stop();
    if (!wasReturning && returnToStart) ReturnAfterDelay();
}

}  // namespace sky
