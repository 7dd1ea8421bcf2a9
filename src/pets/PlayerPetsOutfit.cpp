/*
 * Copies pet state between the direct children of petsParent and a map keyed by pet name, in both
 * directions. Both methods walk the scene's children, so the map never creates or removes a pet
 * object.
 */
#include "pets/PlayerPetsOutfit.h"

#include "pets/PetController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sky {

std::map<std::string, PetData> PlayerPetsOutfit::CollectPetsOutfit() {
    std::map<std::string, PetData> out;
    Transform* parent = petsParent.Get();
    if (!parent) return out;
    for (GameObject* child : parent->gameObject().children())
        if (auto* pet = child->GetComponent<PetController>()) out.insert_or_assign(pet->petName, PetData(*pet));
    return out;
}

// Applying is partial: a pet with no record keeps its current state, and a record with no matching
// child is ignored. Two children of one name both receive the same record.
void PlayerPetsOutfit::ApplyPetsOutfit(const std::map<std::string, PetData>* config) {
    Transform* parent = petsParent.Get();
    if (!parent || !config) {
        Log::Error("PlayerPetsOutfit: petsParent или конфигурация питомцев не заданы");
        return;
    }
    for (GameObject* child : parent->gameObject().children()) {
        auto* pet = child->GetComponent<PetController>();
        if (!pet) continue;
        auto it = config->find(pet->petName);
        if (it == config->end()) continue;
        const PetData& d = it->second;
        pet->petMultiplier = d.petMultiplier;
        pet->petPrice = d.petPrice;
        pet->petRarity = d.petRarity;
        pet->petSelected = d.petSelected;
        pet->petBought = d.petBought;
        pet->petEquiped = d.petEquiped;
        pet->offset = d.offset;
        // The object's active state follows the equipped flag, so a pet that is owned but not
        // equipped is hidden.
        child->SetActive(d.petEquiped);
        pet->SetFlyMode(d.fly);
    }
}

}  // namespace sky
