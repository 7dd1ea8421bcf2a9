#pragma once
#include <vector>

#include "pets/PetController.h"

namespace sky {

// One of the four places around the player where an equipped pet hovers.
struct PetPosition {
    Vec3 position{0};     // metres, offset from the player: x right, y up, z forward
    Ref<GameObject> pet;  // the pet's object in this slot, or none
    bool isOccupied = false;
};

// Owns the slots of the equipped pets; sits on the player's "Pets" object, whose
// children are every pet kind of the game. Equipping shows a pet in the first free slot
// (replacing the weakest of a full set); unequipping frees its slot and hides it.
class PetManager : public Component {
public:
    PetManager();

    std::vector<PetPosition> petPositions;  // slot order
    int maxActivePets = 4;

    void EquipPet(PetController* pet);
    // Unequips: clears the flag, frees its slot and hides the pet, slotted or not.
    void DeactivatePet(PetController* pet);
    // The first free slot's offset, or the zero vector when none is free; takes nothing.
    Vec3 GetFreePosition(PetController* pet) const;
    void ReleasePosition(PetController* pet);
    PetPosition* GetPetPosition(PetController* pet);
    void ResetAllPositions();
    // Pets in occupied slots whose equipped flag is set, in slot order.
    std::vector<PetController*> GetEquippedPets() const;
    // Every pet kind under this object, hidden ones included.
    std::vector<PetController*> GetAllPets() const;

    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
