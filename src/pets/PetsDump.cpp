/*
 * Builds a JSON snapshot of the player's pets by walking the PetController components under the
 * "Pets" child of the object tagged "Player".
 */
#include "pets/PetsDump.h"

#include "pets/PetController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {

nlohmann::ordered_json PetsDumpSection(World& world) {
    GameObject* player = world.FindWithTag("Player");
    GameObject* pets = player ? player->FindChild("Pets") : nullptr;
    // A missing player and a missing "Pets" child both end here, because the lookup above yields
    // null for either.
    if (!pets) return nullptr;
    nlohmann::ordered_json owned = nlohmann::ordered_json::array(), equipped = nlohmann::ordered_json::array();
    float multiplier = 0;
    for (PetController* pet : pets->GetComponentsInChildren<PetController>(true)) {
        if (pet->petBought) owned.push_back(pet->petName);
        if (pet->petEquiped) {
            equipped.push_back(pet->petName);
            multiplier += pet->petMultiplier;
        }
    }
    nlohmann::ordered_json s;
    s["owned"] = owned;
    s["equipped"] = equipped;
    // The float goes through its text form and back to a double; widening 0.1f directly would
    // print as 0.10000000149011612.
    s["multiplier"] = std::stod(text::Shortest(multiplier));
    return s;
}

}  // namespace sky
