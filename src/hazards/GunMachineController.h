#pragma once
#include "hazards/ProjectileMachine.h"

namespace sky {

// A street or rooftop turret: it fires for as long as it exists.
class GunMachineController : public ProjectileMachine {
protected:
    const char* LogPrefix() const override { return "GunMachineController: "; }
};

}  // namespace sky
