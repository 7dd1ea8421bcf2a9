#pragma once
#include <map>
#include <string>

#include "pets/PetData.h"
#include "platform/core/Component.h"

namespace sky {

// Collects and applies a whole set of pet records by name. Flags and offsets only:
// the slots of PetManager are left alone.
class PlayerPetsOutfit : public Component {
public:
    Ref<Transform> petsParent;  // the player's "Pets"

    // Pet name -> record of every direct child of petsParent with a pet; a later pet with
    // the same name replaces an earlier one.
    std::map<std::string, PetData> CollectPetsOutfit();
    void ApplyPetsOutfit(const std::map<std::string, PetData>* config);
};

}  // namespace sky
