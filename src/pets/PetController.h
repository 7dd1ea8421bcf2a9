#pragma once
// Seam for pets: not built yet; the game state sums the equipped ones below the player's
// "Pets", and the save manager keeps each pet's flags under its name.
#include <string>

#include "platform/core/Component.h"

namespace sky {
class PetController : public Component {
public:
    std::string petName;
    float petMultiplier = 0;
    bool petBought = false;
    bool petEquiped = false;
};
}  // namespace sky
