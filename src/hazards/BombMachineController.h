#pragma once
#include "hazards/ProjectileMachine.h"

namespace sky {

using BombFireMode = FireMode;

// The flying boss's bomb bay: it fires only between StartFiring and StopFiring.
class BombMachineController : public ProjectileMachine {
public:
    bool isActive = false;

    // The first bomb leaves at the machine's next frame.
    void StartFiring();
    void StopFiring();

protected:
    const char* LogPrefix() const override { return "BombMachineController: "; }
    bool IsFiring() const override { return isActive; }
};

}  // namespace sky
