/*
 * Runs the screen where owned pets are equipped and unequipped. Start checks the references and
 * wires the two buttons; ActivateShop swaps the HUD for the screen, stops the player's controls
 * and rebuilds the cards, and ExitShop reverses the swap. A click on a card finds its pet through
 * petCardToControllerMap, lets PetManager change the state and then refreshes the buttons from the
 * petEquiped flags. The screen keeps no equipped state of its own.
 */
#include "pets/PetEquipManager.h"

#include <algorithm>

#include "monetization/AdsManager.h"
#include "monetization/InterstitialAdsManager.h"
#include "pets/PetCards.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"

namespace sky {

void PetEquipManager::Start() {
    // One missing reference leaves ready_ false and adds no listeners, so ActivateShop does
    // nothing from then on.
    if (!player || !petCardPrefab || !contentContainer || !shopUICanvas || !exitButton || !petManager ||
        !petManagerButton || !noPetsMessageImage || !mainGameCanvas) {
        Log::Error("PetEquipManager: Не все ссылки назначены!");
        return;
    }
    shopUICanvas->SetActive(false);
    // The listeners hold a Ref and test it on each click, so a click after this component is gone
    // has no effect.
    Ref<PetEquipManager> self(this);
    exitButton->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->ExitShop();
    });
    petManagerButton->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->ActivateShop();
    });
    noPetsMessageImage->SetActive(false);
    ready_ = true;
    BuildCards();
}

void PetEquipManager::ActivateShop() {
    if (!ready_) return;
    // The callback is empty: opening the screen does not depend on how the ad request ends. This
    // and the banner call come before the isShopActive test, so they run even when the screen is
    // already open.
    if (auto* pacing = InterstitialAdsManager::Instance()) pacing->TryShowInterstitial([] {});
    if (auto* ads = AdsManager::Instance()) ads->HideStickyBanner();
    if (isShopActive) return;
    isShopActive = true;
    shopUICanvas->SetActive(true);
    if (auto* input = PlayerInputManager::Instance()) {
        input->DisablePlayerControls();
        input->ResetJoystickAndCamera();
    }
    mainGameCanvas->SetActive(false);
    // Built anew on each opening, because pets may have been bought since the last one.
    BuildCards();
    RefreshAllButtons();
}

void PetEquipManager::ExitShop() {
    // Closing a screen that is not open must not touch the banner, the HUD or the player's
    // controls.
    if (!isShopActive) return;
    if (auto* ads = AdsManager::Instance()) ads->ShowStickyBanner();
    isShopActive = false;
    // The canvases are tested again here, unlike in ActivateShop, so the controls come back even
    // if one of them is gone.
    if (GameObject* canvas = shopUICanvas.Get()) canvas->SetActive(false);
    if (GameObject* hud = mainGameCanvas.Get()) hud->SetActive(true);
    if (auto* input = PlayerInputManager::Instance()) {
        input->EnablePlayerControls();
        input->ResetJoystickAndCamera();
    }
}

void PetEquipManager::BuildCards() {
    petcards::DestroyCards(petCards);
    boughtPets.clear();
    // The map is keyed by raw card pointers, so it is emptied together with the cards; a stale key
    // could otherwise match a new card at the same address.
    petCardToControllerMap.clear();
    GameObject* owner = player.Get();
    Transform* content = contentContainer.Get();
    if (!owner || !content) return;
    std::vector<PetController*> owned;
    // Hidden pets are included: an owned pet that is not equipped is inactive but still needs a
    // card.
    for (PetController* pet : owner->GetComponentsInChildren<PetController>(true))
        if (pet->petBought) owned.push_back(pet);
    if (GameObject* none = noPetsMessageImage.Get()) none->SetActive(owned.empty());
    if (owned.empty()) return;
    // A stable sort keeps pets of equal multiplier in the order they were found, so their cards do
    // not swap places between openings.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const PetController* a, const PetController* b) { return a->petMultiplier > b->petMultiplier; });
    const Color bands[5] = {cardPetColor1, cardPetColor2, cardPetColor3, cardPetColor4, cardPetColor5};
    Ref<PetEquipManager> self(this);
    for (PetController* pet : owned) {
        GameObject* card = world().Instantiate(petCardPrefab, &content->gameObject());
        if (!card) continue;
        card->name = "PetCard_" + pet->petName;
        // The number of cards accepted so far is the grid index, so a pet skipped below leaves no
        // hole: the next card takes its place. The total is the count of owned pets.
        petcards::PlaceInGrid(*card, static_cast<int>(petCards.size()), static_cast<int>(owned.size()));
        GameObject* image = card->Find("PetImage");
        GameObject* name = card->Find("PetNameText");
        GameObject* multiplier = card->Find("PetMultiplierText");
        GameObject* equip = card->Find("EquipButton");
        Button* button = equip ? equip->GetComponent<Button>() : nullptr;
        // The parts are checked together before any is filled in, which is why the components are
        // used below without further tests.
        if (!image || !image->GetComponent<Image>() || !name || !name->GetComponent<Text>() || !multiplier ||
            !multiplier->GetComponent<Text>() || !button) {
            Log::Error("PetEquipManager: в карточке питомца нет нужных элементов, питомец " + pet->petName +
                       " пропущен");
            continue;
        }
        auto* picture = image->GetComponent<Image>();
        // A missing picture or background only brings a warning; the card stays usable.
        if (pet->petImage.empty()) Log::Warning("PetEquipManager: у питомца " + pet->petName + " нет картинки");
        picture->sprite = pet->petImage;
        picture->color = pet->petImageColor;
        name->GetComponent<Text>()->text = pet->petName;
        multiplier->GetComponent<Text>()->text = petcards::SpeedText(pet->petMultiplier);
        equip->SetActive(true);
        UpdateButtonState(*card, *pet);
        Ref<GameObject> cardRef(card);
        // The card is held by Ref too. If it is gone, Get gives null, which EquipButtonClicked
        // ignores.
        button->onClick.AddListener([self, cardRef] {
            if (auto* s = self.Get()) s->EquipButtonClicked(cardRef.Get());
        });
        if (GameObject* back = card->Find("CardBackground"); back && back->GetComponent<Image>())
            back->GetComponent<Image>()->color = petcards::BandColor(pet->petMultiplier, bands);
        else
            Log::Warning("PetEquipManager: у карточки нет CardBackground");
        // The three containers are filled together and only for complete cards, so each entry of
        // petCards has its pet in the map.
        boughtPets.emplace_back(pet);
        petCards.emplace_back(card);
        petCardToControllerMap[card] = Ref<PetController>(pet);
    }
}

void PetEquipManager::UpdateButtonState(GameObject& card, PetController& pet) {
    GameObject* equip = card.Find("EquipButton");
    Button* button = equip ? equip->GetComponent<Button>() : nullptr;
    if (!button) return;
    button->interactable = true;
    if (Text* label = petcards::LabelOf(*equip)) label->text = pet.petEquiped ? "Unequip" : "Equip";
}

void PetEquipManager::EquipButtonClicked(GameObject* card) {
    // A null or unknown card ends up as a null pet, and the click is ignored.
    auto it = card ? petCardToControllerMap.find(card) : petCardToControllerMap.end();
    PetController* pet = it != petCardToControllerMap.end() ? it->second.Get() : nullptr;
    PetManager* manager = petManager.Get();
    if (!pet || !manager) return;
    if (pet->petEquiped) manager->DeactivatePet(pet);
    else manager->EquipPet(pet);
    // All buttons are refreshed, not just the clicked one: equipping into a full set makes
    // PetManager unequip the weakest pet, whose card must change back to "Equip".
    RefreshAllButtons();
}

void PetEquipManager::RefreshAllButtons() {
    for (const Ref<GameObject>& ref : petCards) {
        GameObject* card = ref.Get();
        if (!card) continue;
        auto it = petCardToControllerMap.find(card);
        // The card may outlive its pet; the Ref then gives null and the button keeps its last
        // text.
        PetController* pet = it != petCardToControllerMap.end() ? it->second.Get() : nullptr;
        if (!card->Find("EquipButton") || !pet) {
            Log::Warning("PetEquipManager: карточка без EquipButton или без питомца");
            continue;
        }
        UpdateButtonState(*card, *pet);
    }
}

void PetEquipManager::Inspect(PropertyVisitor& v) {
    v("isShopActive", isShopActive);
    v("cards", static_cast<int>(petCards.size()));
}

}  // namespace sky
