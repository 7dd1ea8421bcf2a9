#pragma once
#include <string>

#include "platform/core/Math.h"

namespace sky {

class PetController;

// A plain record of one pet's state, as PlayerPetsOutfit collects and applies it. The
// save file keeps pets in its own, smaller record (PetSaveData).
struct PetData {
    std::string petName;
    float petMultiplier = 0;
    bool fly = false;
    float petPrice = 0;
    float petRarity = 0;
    bool petSelected = false;
    bool petBought = false;
    bool petEquiped = false;
    Vec3 offset{0};

    PetData() = default;
    explicit PetData(const PetController& pet);
};

}  // namespace sky
