#pragma once
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Button;
class PetController;
class PetManager;

// The equipment screen: a card per owned pet, strongest first, each with a button that
// equips or unequips it. Opened from the HUD's pets button; the HUD hides meanwhile.
class PetEquipManager : public Component {
public:
    Ref<GameObject> player;
    Template petCardPrefab;
    Ref<Transform> contentContainer;
    Ref<GameObject> shopUICanvas;
    Ref<Button> exitButton;
    Ref<PetManager> petManager;
    Ref<Button> petManagerButton;
    Ref<GameObject> noPetsMessageImage;
    Ref<GameObject> mainGameCanvas;
    Color cardPetColor1 = Color::White(), cardPetColor2 = Color::White(), cardPetColor3 = Color::White(),
          cardPetColor4 = Color::White(), cardPetColor5 = Color::White();
    // ---- run time
    std::vector<Ref<GameObject>> petCards;  // rebuilt on every opening
    std::vector<Ref<PetController>> boughtPets;
    std::map<const GameObject*, Ref<PetController>> petCardToControllerMap;
    bool isShopActive = false;

    void ActivateShop();
    void ExitShop();
    void EquipButtonClicked(GameObject* card);

    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void BuildCards();
    void UpdateButtonState(GameObject& card, PetController& pet);
    void RefreshAllButtons();
    bool ready_ = false;
};

}  // namespace sky
