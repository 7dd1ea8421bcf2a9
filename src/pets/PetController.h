#pragma once
// Seam for pets: not built yet; the game state sums the equipped ones below the player's "Pets".
#include "platform/core/Component.h"

namespace sky {
class PetController : public Component {
public:
    float petMultiplier = 0;
    bool petEquiped = false;
};
}  // namespace sky
