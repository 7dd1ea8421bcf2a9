/*
 * Copies a pet's descriptive values, state flags and slot offset into a record that stays
 * independent of the live component.
 */
#include "pets/PetData.h"

#include "pets/PetController.h"

namespace sky {

PetData::PetData(const PetController& pet)
    : petName(pet.petName),
      petMultiplier(pet.petMultiplier),
      fly(pet.fly),
      petPrice(pet.petPrice),
      petRarity(pet.petRarity),
      petSelected(pet.petSelected),
      petBought(pet.petBought),
      petEquiped(pet.petEquiped),
      offset(pet.offset) {}

}  // namespace sky
