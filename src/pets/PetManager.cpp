/*
 * Assigns equipped pets to a fixed list of slots around the player and keeps slot, flag and
 * visibility in step. EquipPet makes room if needed, then fills the first free slot and passes its
 * position to the pet as offset, which PetController follows. DeactivatePet and ResetAllPositions
 * undo this for one pet or for the whole list; ownership is not touched.
 */
#include "pets/PetManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"

namespace sky {

PetManager::PetManager() {
    // The order sets the filling sequence: right behind the player, left behind, left in front,
    // right in front.
    for (const Vec3& p : {Vec3(1, 1, -1), Vec3(-1, 1, -1), Vec3(-1, 1, 1), Vec3(1, 1, 1)})
        petPositions.push_back(PetPosition{p, {}, false});
}

void PetManager::EquipPet(PetController* pet) {
    if (!pet) {
        Log::Error("PetManager: питомец для экипировки не задан");
        return;
    }
    const std::vector<PetController*> equipped = GetEquippedPets();
    // A full set always gives up a pet, even when the newcomer is weaker than the rest.
    if (static_cast<int>(equipped.size()) >= maxActivePets) {
        PetController* weakest = nullptr;
        // The strict comparison keeps the earlier slot on a tie: with multipliers 5, 3, 3, 8 the
        // second slot is freed, and the new pet takes it below.
        for (PetController* p : equipped)
            if (!weakest || p->petMultiplier < weakest->petMultiplier) weakest = p;
        // Reached only with an empty set, which means maxActivePets is zero or less.
        if (!weakest) {
            Log::Warning("PetManager: не найден питомец для замены");
            return;
        }
        DeactivatePet(weakest);
    }
    for (PetPosition& slot : petPositions) {
        if (slot.isOccupied) continue;
        slot.isOccupied = true;
        slot.pet = &pet->gameObject();
        pet->offset = slot.position;
        pet->gameObject().SetActive(true);
        pet->petEquiped = true;
        return;
    }
    Log::Warning("PetManager: Нет доступных позиций для питомца.");
}

void PetManager::DeactivatePet(PetController* pet) {
    if (!pet) {
        Log::Error("PetManager: питомец для снятия не задан");
        return;
    }
    pet->petEquiped = false;
    ReleasePosition(pet);
    // Hidden even when it held no slot (the pet shop equips without taking one).
    pet->gameObject().SetActive(false);
}

Vec3 PetManager::GetFreePosition(PetController*) const {
    for (const PetPosition& slot : petPositions)
        if (!slot.isOccupied) return slot.position;
    // The zero vector stands for no free slot, so no slot may itself use the zero position.
    return Vec3(0);
}

void PetManager::ReleasePosition(PetController* pet) {
    if (PetPosition* slot = GetPetPosition(pet)) {
        slot->isOccupied = false;
        slot->pet = {};
    }
}

PetPosition* PetManager::GetPetPosition(PetController* pet) {
    if (!pet) return nullptr;
    for (PetPosition& slot : petPositions)
        if (slot.isOccupied && slot.pet.Get() == &pet->gameObject()) return &slot;
    return nullptr;
}

void PetManager::ResetAllPositions() {
    for (PetPosition& slot : petPositions) {
        if (GameObject* obj = slot.pet.Get()) {
            if (auto* pet = obj->GetComponent<PetController>()) pet->petEquiped = false;
            obj->SetActive(false);
        }
        // Freed even when the pet's object no longer exists.
        slot.isOccupied = false;
        slot.pet = {};
    }
}

std::vector<PetController*> PetManager::GetEquippedPets() const {
    std::vector<PetController*> out;
    for (const PetPosition& slot : petPositions) {
        if (!slot.isOccupied) continue;
        GameObject* obj = slot.pet.Get();
        auto* pet = obj ? obj->GetComponent<PetController>() : nullptr;
        // An occupied slot whose pet is gone or no longer flagged is left out, so this list can be
        // shorter than the occupied count that Inspect reports.
        if (pet && pet->petEquiped) out.push_back(pet);
    }
    return out;
}

std::vector<PetController*> PetManager::GetAllPets() const {
    return gameObject().GetComponentsInChildren<PetController>(true);
}

void PetManager::Inspect(PropertyVisitor& v) {
    v("maxActivePets", maxActivePets);
    int occupied = 0;
    for (const PetPosition& slot : petPositions) occupied += slot.isOccupied ? 1 : 0;
    v("occupiedSlots", occupied);
}

}  // namespace sky
