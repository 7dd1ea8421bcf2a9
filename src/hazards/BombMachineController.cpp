/*
 * Opens and closes the firing window that IsFiring reports to the base machine.
 */
#include "hazards/BombMachineController.h"

namespace sky {

void BombMachineController::StartFiring() {
    isActive = true;
    nextFireTime = world().time.time;
}

void BombMachineController::StopFiring() {
    isActive = false;
    ResetBurst();
}

}  // namespace sky
