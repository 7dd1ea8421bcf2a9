#pragma once
// Placeholder until the pet gacha lands: the counter the save file keeps.
#include "platform/core/Component.h"

namespace sky {
class PetSpawnShop : public Component {
public:
    int freePetsReceived = 0;
};
}  // namespace sky
