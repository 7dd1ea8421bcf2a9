#pragma once
// Placeholder until pet equipping lands: what the save manager's load calls.
#include "pets/PetController.h"

namespace sky {
class PetManager : public Component {
public:
    void ResetAllPositions() {}
    void EquipPet(PetController* /*pet*/) {}
};
}  // namespace sky
