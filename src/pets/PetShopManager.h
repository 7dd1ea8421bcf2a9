#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky {

class Button;
class Collider;
class PetController;
class RectTransform;

// The pet shop: every pet of the game on a card, bought at its own price, then equipped
// or unequipped here. Walking in pauses the game until the close control.
//
// Closing gives back the time scale found on opening (a slow motion stays slow), a
// purchase is written to the save at once, and the cards are brought up to date on every
// opening, so a pet obtained elsewhere is never sold twice.
class PetShopManager : public Component {
public:
    Ref<GameObject> player;
    Template petCardPrefab;
    Ref<Transform> contentContainer;
    Ref<RectTransform> viewport;
    Ref<GameObject> shopUICanvas;
    Ref<Collider> shopCollider;
    // ---- run time
    std::vector<Ref<GameObject>> petCards;
    bool isShopActive = false;

    static constexpr int kMaxEquipped = 4;

    void ActivateShop();
    void ExitShop();
    void BuyButtonClicked(PetController* pet, GameObject* petCard);
    void EquipButtonClicked(PetController* pet, GameObject* petCard);
    void EquipPetIfPossible(PetController& pet);
    void EquipPet(PetController& pet);
    void UnequipPet(PetController& pet);
    int CountEquippedPets() const;
    void UpdateButtonStates(PetController& pet, Button* buyButton, Button* equipButton);
    void UpdateBuyButtonState(Button* buyButton, PetController& pet);
    void UpdateEquipButtonState(Button* equipButton, PetController& pet);
    void UpdateAllButtonStates();
    static Button* GetBuyButton(GameObject& petCard);
    static Button* GetEquipButton(GameObject& petCard);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void CreateCard(PetController& pet);
    void UpdateCard(GameObject& card, PetController& pet);
    std::vector<std::pair<Ref<GameObject>, Ref<PetController>>> cardPets_;
    bool ready_ = false;
    double savedTimeScale_ = 1;
};

}  // namespace sky
