/*
 * Builds one card per pet found under the player and lets the player buy, equip and unequip those
 * pets while game time is stopped. Start makes the cards and sets ready_, without which neither
 * the trigger nor ActivateShop does anything. A click goes from the card's listener to
 * BuyButtonClicked or EquipButtonClicked, which change the PetController and then redraw the card
 * from it, so petBought and petEquiped decide what the buttons show. Equipping takes a slot from
 * PetManager and unequipping hands it back.
 */
#include "pets/PetShopManager.h"

#include <cmath>

#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "pets/PetCards.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

Text* TextAt(GameObject& card, const char* name) {
    GameObject* g = card.Find(name);
    return g ? g->GetComponent<Text>() : nullptr;
}

// Rounds the price down to whole wins, so 250.7 becomes 250. The card label and the charge in
// BuyButtonClicked both go through here, which keeps the shown price and the paid price equal.
int PriceInWins(const PetController& pet) { return static_cast<int>(std::floor(pet.petPrice)); }

}  // namespace

void PetShopManager::Start() {
    GameObject* owner = player.Get();
    // The references are checked here because later code uses shopUICanvas and contentContainer
    // without a test. On failure ready_ stays false and the shop cannot open.
    if (!owner || !petCardPrefab || !contentContainer || !shopUICanvas || !shopCollider || !owner->CompareTag("Player")) {
        Log::Error("PetShopManager: Не все ссылки назначены или игрок без тега Player!");
        return;
    }
    for (PetController* pet : owner->GetComponentsInChildren<PetController>(true)) CreateCard(*pet);
    shopUICanvas->SetActive(false);
    ready_ = true;
}

void PetShopManager::CreateCard(PetController& pet) {
    GameObject* card = world().Instantiate(petCardPrefab, &contentContainer->gameObject());
    if (!card) return;
    card->name = "PetCard_" + pet.petName;
    const int count = static_cast<int>(player->GetComponentsInChildren<PetController>(true).size());
    // petCards does not hold this card yet, so its size is the card's grid index: the first card
    // gets 0, the second 1.
    petcards::PlaceInGrid(*card, static_cast<int>(petCards.size()), count);
    petCards.emplace_back(card);
    GameObject* models = card->Find("ModelContainer");
    Text* name = TextAt(*card, "PetNameText");
    Text* price = TextAt(*card, "PetPriceText");
    Text* multiplier = TextAt(*card, "PetMultiplierText");
    GameObject* lock = card->Find("LockImage");
    Button* buy = GetBuyButton(*card);
    Button* equip = GetEquipButton(*card);
    if (!models || !name || !price || !multiplier || !lock || !buy || !equip || !petcards::LabelOf(buy->gameObject()) ||
        !petcards::LabelOf(equip->gameObject())) {
        Log::Error("PetShopManager: в карточке нет нужных элементов, питомец " + pet.petName + " пропущен");
        return;
    }
    if (pet.petModel) {
        GameObject* copy = world().Instantiate(pet.petModel, models);
        if (copy) {
            copy->transform().SetLocalPosition(Vec3(0));
            copy->transform().SetLocalRotation(Quat(1, 0, 0, 0));
            copy->transform().SetLocalScale(Vec3(1));
            if (auto* c = copy->GetComponent<PetController>()) world().Destroy(c);
            // The screen draws no 3D: the copy is kept for its shape, and its picture shows.
            for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
            copy->SetActive(true);
        }
    }
    if (GameObject* image = card->Find("PetImage"); image && image->GetComponent<Image>()) {
        image->GetComponent<Image>()->sprite = pet.petImage;
        image->GetComponent<Image>()->color = pet.petImageColor;
    }
    name->text = pet.petName;
    price->text = "Cost " + std::to_string(PriceInWins(pet)) + " Wins";
    multiplier->text = "+" + text::Shortest(pet.petMultiplier) + " to height";
    lock->SetActive(!pet.petBought);
    // The listeners hold Refs, not raw pointers, since the shop, the pet or the card may be gone
    // by the time of a click. The handlers therefore accept null for pet and card.
    Ref<PetShopManager> self(this);
    Ref<PetController> petRef(&pet);
    Ref<GameObject> cardRef(card);
    buy->onClick.AddListener([self, petRef, cardRef] {
        if (auto* s = self.Get()) s->BuyButtonClicked(petRef.Get(), cardRef.Get());
    });
    equip->onClick.AddListener([self, petRef, cardRef] {
        if (auto* s = self.Get()) s->EquipButtonClicked(petRef.Get(), cardRef.Get());
    });
    UpdateButtonStates(pet, buy, equip);
    cardPets_.emplace_back(cardRef, petRef);
}

void PetShopManager::OnTriggerEnter(Collider& other) {
    // The isShopActive test matters for the clock: a second ActivateShop while the shop is open
    // would store the paused scale 0 in savedTimeScale_, and ExitShop would then leave the game
    // stopped.
    if (!ready_ || isShopActive) return;
    GameObject& g = other.gameObject();
    if (g.CompareTag("Player") && &g == player.Get()) ActivateShop();
}

void PetShopManager::ActivateShop() {
    if (!ready_) return;
    isShopActive = true;
    shopUICanvas->SetActive(true);
    for (auto& [card, pet] : cardPets_)
        if (card && pet) UpdateCard(*card.Get(), *pet.Get());
    // The scale has to be read before it is zeroed. With 0.5 running, 0.5 is kept, the game stops
    // at 0, and ExitShop puts 0.5 back.
    savedTimeScale_ = world().time.timeScale;
    world().time.timeScale = 0;
    if (auto* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
}

void PetShopManager::ExitShop() {
    isShopActive = false;
    if (GameObject* canvas = shopUICanvas.Get()) canvas->SetActive(false);
    world().time.timeScale = savedTimeScale_;
    if (auto* input = PlayerInputManager::Instance()) {
        input->EnablePlayerControls();
        input->ResetJoystickAndCamera();
    }
}

// Takes the price, marks the pet as bought and tries to equip it. The purchase stands even if all
// slots are full: the pet is then owned but unequipped. With 300 wins and a price of 250.7 the
// charge is 250 and 50 remain.
void PetShopManager::BuyButtonClicked(PetController* pet, GameObject* petCard) {
    GameManager* gm = GameManager::Instance();
    if (!pet) return;
    const int price = PriceInWins(*pet);
    if (!gm || gm->Wins < price) {
        Log::Warning("PetShopManager: Недостаточно wins для покупки питомца.");
        return;
    }
    gm->Wins -= price;
    pet->petBought = true;
    EquipPetIfPossible(*pet);
    if (petCard) UpdateCard(*petCard, *pet);
    if (auto* ui = UIManager::Instance()) ui->UpdateWins(gm->Wins);
    // Saving comes last so that the new wins, the ownership and the equipped state are all settled
    // before the save is taken.
    if (auto* save = GameSaveManager::Instance()) save->SaveGame();
}

void PetShopManager::EquipButtonClicked(PetController* pet, GameObject* petCard) {
    if (!pet) return;
    if (pet->petEquiped) UnequipPet(*pet);
    else EquipPetIfPossible(*pet);
    if (petCard) UpdateCard(*petCard, *pet);
}

// Recounted from the petEquiped flags on every call, so no counter has to be kept in step when
// those flags change elsewhere. Without a player the count is 0.
int PetShopManager::CountEquippedPets() const {
    GameObject* owner = player.Get();
    if (!owner) return 0;
    int n = 0;
    for (PetController* pet : owner->GetComponentsInChildren<PetController>(true)) n += pet->petEquiped ? 1 : 0;
    return n;
}

// Only a count below kMaxEquipped lets a pet through: with 3 equipped the fourth goes on, with 4
// the request is logged and dropped.
void PetShopManager::EquipPetIfPossible(PetController& pet) {
    if (CountEquippedPets() < kMaxEquipped) {
        EquipPet(pet);
        return;
    }
    Log::Warning("PetShopManager: Не удалось экипировать питомца " + pet.petName + ", так как все 4 позиции заняты.");
}

void PetShopManager::EquipPet(PetController& pet) {
    GameObject* owner = player.Get();
    GameObject* object = owner ? owner->Find("Pets/" + pet.gameObject().name) : nullptr;
    PetManager* manager = owner ? owner->GetComponentInChildren<PetManager>(true) : nullptr;
    if (!object || !manager) return;
    const Vec3 slot = manager->GetFreePosition(&pet);
    // A zero vector is read as "no slot free", so a real slot must not lie at exactly (0, 0, 0).
    // Returning here leaves the pet's object, offset and flag as they were.
    if (slot == Vec3(0)) {
        Log::Warning("PetShopManager: Нет доступных позиций для питомца.");
        return;
    }
    object->SetActive(true);
    pet.offset = slot;
    pet.petEquiped = true;
}

// Reverses EquipPet and gives the slot back to PetManager. If the pet's object or the manager is
// missing, nothing changes and the pet stays equipped.
void PetShopManager::UnequipPet(PetController& pet) {
    GameObject* owner = player.Get();
    GameObject* object = owner ? owner->Find("Pets/" + pet.gameObject().name) : nullptr;
    PetManager* manager = owner ? owner->GetComponentInChildren<PetManager>(true) : nullptr;
    if (!object || !manager) return;
    pet.petEquiped = false;
    object->SetActive(false);
    manager->ReleasePosition(&pet);
}

Button* PetShopManager::GetBuyButton(GameObject& petCard) {
    GameObject* g = petCard.Find("BuyButton");
    return g ? g->GetComponent<Button>() : nullptr;
}

Button* PetShopManager::GetEquipButton(GameObject& petCard) {
    GameObject* g = petCard.Find("EquipButton");
    return g ? g->GetComponent<Button>() : nullptr;
}

void PetShopManager::UpdateCard(GameObject& card, PetController& pet) {
    // The lock comes off with the purchase, wherever the pet was obtained.
    if (GameObject* lock = card.Find("LockImage")) lock->SetActive(!pet.petBought);
    UpdateButtonStates(pet, GetBuyButton(card), GetEquipButton(card));
}

void PetShopManager::UpdateButtonStates(PetController& pet, Button* buyButton, Button* equipButton) {
    UpdateBuyButtonState(buyButton, pet);
    UpdateEquipButtonState(equipButton, pet);
}

void PetShopManager::UpdateBuyButtonState(Button* buyButton, PetController& pet) {
    if (!buyButton) return;
    buyButton->interactable = !pet.petBought;
    if (Text* label = petcards::LabelOf(buyButton->gameObject())) label->text = pet.petBought ? "Bought" : "Buy";
}

// The equip button appears only once the pet is bought: before that its whole object is hidden,
// afterwards its label follows petEquiped.
void PetShopManager::UpdateEquipButtonState(Button* equipButton, PetController& pet) {
    if (!equipButton) return;
    equipButton->gameObject().SetActive(pet.petBought);
    equipButton->interactable = pet.petBought;
    if (Text* label = petcards::LabelOf(equipButton->gameObject()))
        label->text = pet.petEquiped ? "Unequip" : "Equip";
}

void PetShopManager::UpdateAllButtonStates() {
    for (const Ref<GameObject>& ref : petCards) {
        GameObject* card = ref.Get();
        PetController* pet = card ? card->GetComponentInChildren<PetController>(true) : nullptr;
        if (pet) UpdateButtonStates(*pet, GetBuyButton(*card), GetEquipButton(*card));
    }
}

void PetShopManager::Inspect(PropertyVisitor& v) {
    v("isShopActive", isShopActive);
    v("cards", static_cast<int>(petCards.size()));
}

}  // namespace sky
