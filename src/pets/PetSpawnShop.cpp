/*
 * Gives out random pets of one price tier: a single draw, three at once, or a free one after a
 * rewarded ad. Opening the shop collects the tier's unbought pets into availablePets; a draw picks
 * from that list, records ownership, saves, and then plays the reveal. drawing_ blocks further
 * draws until the reveal is over. Each draw ends by closing the shop, so the list, which still
 * holds the pets just drawn, is rebuilt before the next one. Start must have set ready_ before the
 * trigger can open anything.
 */
#include "pets/PetSpawnShop.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "pets/PetCards.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "pets/PetSpawnAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/PortalController.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

void SetShown(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
template <class T>
void SetShown(const Ref<T>& c, bool shown) {
    if (T* t = c.Get()) t->gameObject().SetActive(shown);
}

void Save() {
    if (auto* save = GameSaveManager::Instance()) save->SaveGame();
}

}  // namespace

// The state of one free-pet request, shared with the ads service's actions.
struct PetSpawnShop::FreeRequest {
    // Cleared by the first outcome to arrive, which lets FreePetRoutine stop waiting; completed
    // then tells it whether a pet is due.
    bool processing = true;
    bool completed = false;
    bool settled = false;  // the first outcome has been taken
};

int PetSpawnShop::Wins() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Wins : 0;
}

// A pet belongs here when its price rounded down equals maxPetPrice exactly, not when it is merely
// cheaper. With a tier of 100, prices 100 and 100.9 are in, 99.5 and 101 are out.
bool PetSpawnShop::IsInTier(const PetController& pet) const {
    return std::floor(static_cast<double>(pet.petPrice)) == static_cast<double>(maxPetPrice);
}

void PetSpawnShop::Start() {
    if (!player || !petCardPrefab || !contentContainer || !shopUICanvas || !shopCollider || !getPetButton ||
        !getX3PetButton || !exitButton) {
        Log::Error("PetSpawnShop: Не все обязательные ссылки назначены!");
        return;
    }
    if (!needMoreWinsText || !coverImage || !petSpawnAnimator || !scrollView || !petManager ||
        !allPetsCollectedImage || !mainGameCanvas) {
        Log::Error("PetSpawnShop: Не все обязательные ссылки назначены!");
        return;
    }
    shopUICanvas->SetActive(false);
    Ref<PetSpawnShop> self(this);
    getPetButton->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->GetPetButtonClicked();
    });
    exitButton->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->ExitShop();
    });
    if (Button* free = getOneFreeButton.Get())
        free->onClick.AddListener([self] {
            if (auto* s = self.Get()) s->GetOneFreeButtonClicked();
        });
    getX3PetButton->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->GetX3PetButtonClicked();
    });
    SetShown(coverImage, false);
    SetShown(allPetsCollectedImage, false);
    ready_ = true;
}

bool PetSpawnShop::IsPlayer(Collider& other) const {
    GameObject& g = other.gameObject();
    return g.CompareTag("Player") && &g == player.Get();
}

void PetSpawnShop::OnTriggerEnter(Collider& other) {
    if (ready_ && !isShopActive && IsPlayer(other)) ActivateShop();
}

void PetSpawnShop::OnTriggerExit(Collider& other) {
    if (ready_ && isShopActive && IsPlayer(other)) ExitShop();
}

void PetSpawnShop::ActivateShop() {
    if (!ready_) return;
    isShopActive = true;
    shopUICanvas->SetActive(true);
    if (auto* ads = AdsManager::Instance()) ads->HideStickyBanner();
    SetShown(mainGameCanvas.Get(), false);
    // ShowParts switches on every direct child of the canvas, even those that do not apply now, so
    // RefreshOffer has to come after it to set the notices and buttons right.
    ShowParts(true);
    RefreshOffer();
}

void PetSpawnShop::ExitShop() {
    isShopActive = false;
    SetShown(shopUICanvas.Get(), false);
    if (auto* ads = AdsManager::Instance()) ads->ShowStickyBanner();
    SetShown(mainGameCanvas.Get(), true);
    // ShowParts(false) hides the card list itself, and ShowParts(true) reaches only the canvas's
    // direct children, so the list is switched back on here.
    SetShown(scrollView.Get(), true);
    SetShown(allPetsCollectedImage, false);
}

// Every part of the screen, or (hiding) all but the reveal and the card list.
void PetSpawnShop::ShowParts(bool shown) {
    GameObject* canvas = shopUICanvas.Get();
    if (!canvas) return;
    if (!shown) SetShown(scrollView.Get(), false);
    GameObject* reveal = nullptr;
    // Climbs from the animator to the ancestor that is a direct child of the canvas, because that
    // whole branch must stay active for the reveal to show. With the animator inside a panel on
    // the canvas, the panel is kept. If the animator is not below the canvas, reveal stays null
    // and every child is hidden.
    if (PetSpawnAnimator* a = petSpawnAnimator.Get())
        for (GameObject* g = &a->gameObject(); g; g = g->parent())
            if (g->parent() == canvas) reveal = g;
    for (GameObject* child : canvas->children())
        if (shown || child != reveal) child->SetActive(shown);
}

void PetSpawnShop::RefreshOffer() {
    Log::Info("PetSpawnShop: Updating shop UI.");
    petcards::DestroyCards(petCards);
    availablePets.clear();
    if (PetManager* manager = petManager.Get())
        for (PetController* pet : manager->GetAllPets())
            if (!pet->petBought && IsInTier(*pet)) availablePets.emplace_back(pet);
    Button* one = getPetButton.Get();
    Button* three = getX3PetButton.Get();
    // Returning here skips UpdateFreeButton, which could show the free button again although no
    // pet is left to give.
    if (availablePets.empty()) {
        SetShown(allPetsCollectedImage, true);
        SetShown(needMoreWinsText, false);
        SetShown(coverImage, false);
        if (one) one->interactable = false;
        if (three) three->interactable = false;
        SetShown(getOneFreeButton, false);
        return;
    }
    SetShown(allPetsCollectedImage, false);
    // Highest multiplier first; the stable sort keeps pets of equal multiplier in the order
    // PetManager gave them. The list has to be complete before CreateCard, which uses its size for
    // the grid.
    std::stable_sort(availablePets.begin(), availablePets.end(),
                     [](const Ref<PetController>& a, const Ref<PetController>& b) {
                         return a->petMultiplier > b->petMultiplier;
                     });
    for (const Ref<PetController>& pet : availablePets) CreateCard(*pet.Get());
    const int wins = Wins();
    // With a tier of 100 and 250 wins the single draw is enabled and the triple is not; that one
    // needs 300 wins and at least three pets. Below 100 the notice and the cover appear.
    if (one) one->interactable = wins >= maxPetPrice;
    if (three) three->interactable = availablePets.size() > 2 && wins >= 3 * maxPetPrice;
    SetShown(needMoreWinsText, wins < maxPetPrice);
    SetShown(coverImage, wins < maxPetPrice);
    UpdateFreeButton();
}

void PetSpawnShop::CreateCard(PetController& pet) {
    Transform* content = contentContainer.Get();
    GameObject* card = content ? world().Instantiate(petCardPrefab, &content->gameObject()) : nullptr;
    if (!card) return;
    card->name = "PetCard_" + pet.petName;
    petcards::PlaceInGrid(*card, static_cast<int>(petCards.size()), static_cast<int>(availablePets.size()));
    GameObject* imageObj = card->Find("PetImage");
    Image* image = imageObj ? imageObj->GetComponent<Image>() : nullptr;
    GameObject* nameObj = card->Find("PetNameText");
    GameObject* priceObj = card->Find("PetPriceText");
    GameObject* multObj = card->Find("PetMultiplierText");
    Text* name = nameObj ? nameObj->GetComponent<Text>() : nullptr;
    Text* price = priceObj ? priceObj->GetComponent<Text>() : nullptr;
    Text* mult = multObj ? multObj->GetComponent<Text>() : nullptr;
    if (!image || !name || !price || !mult) {
        Log::Error("PetSpawnShop: в карточке нет картинки или текстов, питомец " + pet.petName + " пропущен");
        return;
    }
    if (pet.petImage.empty()) Log::Warning("PetSpawnShop: у питомца " + pet.petName + " нет картинки");
    image->sprite = pet.petImage;
    image->color = pet.petImageColor;
    name->text = pet.petName;
    // Rounded down like the tier test, so the number shown is the maxPetPrice that a paid draw
    // takes.
    price->text = "Price: " + std::to_string(static_cast<long long>(std::floor(pet.petPrice))) + " Wins";
    mult->text = petcards::SpeedText(pet.petMultiplier);
    const Color bands[5] = {cardPetColor1, cardPetColor2, cardPetColor3, cardPetColor4, cardPetColor5};
    if (GameObject* back = card->Find("CardBackground"); back && back->GetComponent<Image>())
        back->GetComponent<Image>()->color = petcards::BandColor(pet.petMultiplier, bands);
    GameObject* rarity = card->Find("PetRarity");
    GameObject* rarityLabel = card->Find("PetRarity/PetRarityText");
    if (rarity && rarity->GetComponent<Image>() && rarityLabel && rarityLabel->GetComponent<Text>()) {
        const Color colours[5] = {rarityColor1, rarityColor2, rarityColor3, rarityColor4, rarityColor5};
        rarity->GetComponent<Image>()->color = petcards::RarityColor(pet.petRarity, colours);
        rarityLabel->GetComponent<Text>()->text = petcards::RarityText(pet.petRarity);
    } else {
        Log::Warning("PetSpawnShop: в карточке нет PetRarity, редкость не показана");
    }
    // No listener is attached to it here, and a draw equips through PetManager by itself, so the
    // card's equip button is hidden.
    if (GameObject* equip = card->Find("EquipButton")) equip->SetActive(false);
    petCards.emplace_back(card);
}

void PetSpawnShop::UpdateFreeButton() {
    Button* free = getOneFreeButton.Get();
    if (!free) return;
    // With a limit of 3 and one received, the label reads "Get 2/3 Free Pet"; at 3 received the
    // button disappears.
    free->gameObject().SetActive(freePetsReceived < maxFreePetsPerPlayer);
    if (Text* label = freePetButtonText.Get())
        label->text = "Get " + std::to_string(maxFreePetsPerPlayer - freePetsReceived) + "/" +
                      std::to_string(maxFreePetsPerPlayer) + " Free Pet";
}

void PetSpawnShop::SetFreePetsData(int received) {
    freePetsReceived = received;
    UpdateFreeButton();
}

// Owned, equipped (maybe in place of the weakest) and on disk.
void PetSpawnShop::Obtain(PetController& pet) {
    // No save happens here: the callers save afterwards, so the triple draw writes once for all
    // three pets.
    pet.petBought = true;
    if (PetManager* manager = petManager.Get()) manager->EquipPet(&pet);
}

void PetSpawnShop::PlayReveal(PetController& pet, std::function<void()> onComplete) {
    // petSpawnAnimator is used without a test, so callers check it first. A pet without a picture
    // makes onComplete run inside this call.
    const Color colours[5] = {rarityColor1, rarityColor2, rarityColor3, rarityColor4, rarityColor5};
    petSpawnAnimator->PlayAnimation(pet.petImage, pet.petName, pet.petMultiplier, petcards::RarityText(pet.petRarity),
                                    petcards::RarityColor(pet.petRarity, colours), std::move(onComplete),
                                    pet.petImageColor);
}

void PetSpawnShop::EndDraw() {
    // The parts go back on before ExitShop, which then hides the canvas and the all-collected
    // notice that ShowParts may have switched on.
    drawing_ = false;
    ShowParts(true);
    ExitShop();
}

void PetSpawnShop::GetPetButtonClicked() {
    if (drawing_ || Wins() < maxPetPrice || availablePets.empty()) return;
    GameManager* gm = GameManager::Instance();
    // The result is used directly as an index, so the upper bound must be exclusive: five pets
    // need 0 to 4. Nothing is charged until both gm and pet are known to exist.
    PetController* pet = availablePets[world().random.Range(0, static_cast<int>(availablePets.size()))].Get();
    if (!gm || !pet) return;
    gm->Wins -= maxPetPrice;
    pet->petBought = true;
    PortalController::CheckAllPortals(world());
    if (PetManager* manager = petManager.Get()) manager->EquipPet(pet);
    if (auto* ui = UIManager::Instance()) ui->UpdateWins(gm->Wins);
    // Wins and ownership are saved before the reveal, so quitting during the animation does not
    // lose the pet.
    Save();
    // Set before PlayReveal because its callback may run at once; setting it afterwards would undo
    // the reset in EndDraw and block later draws.
    drawing_ = true;
    ShowParts(false);
    if (!petSpawnAnimator) {
        Log::Error("PetSpawnShop: PetSpawnAnimator не назначен!");
        EndDraw();
        return;
    }
    Ref<PetSpawnShop> self(this);
    PlayReveal(*pet, [self] {
        if (auto* s = self.Get()) s->EndDraw();
    });
}

void PetSpawnShop::GetX3PetButtonClicked() {
    if (drawing_) return;
    const int wins = Wins();
    GameManager* gm = GameManager::Instance();
    if (!gm || wins < maxPetPrice || availablePets.size() < 3 || wins < 3 * maxPetPrice) {
        Log::Warning("PetSpawnShop: Not enough wins to purchase the selected pets via Get X3 Pet.");
        return;
    }
    gm->Wins -= 3 * maxPetPrice;
    PortalController::CheckAllPortals(world());
    // The draws come from a copy that shrinks by one each time, so no entry is drawn twice: with
    // five pets the index ranges over 5, then 4, then 3 entries.
    std::vector<Ref<PetController>> pool = availablePets, drawn;
    for (int i = 0; i < 3; ++i) {
        const int at = world().random.Range(0, static_cast<int>(pool.size()));
        drawn.push_back(pool[at]);
        pool.erase(pool.begin() + at);
        if (PetController* pet = drawn.back().Get()) Obtain(*pet);
    }
    if (auto* ui = UIManager::Instance()) ui->UpdateWins(gm->Wins);
    Save();
    drawing_ = true;
    ShowParts(false);
    StartRoutine(RevealSequence(std::move(drawn)));
}

// Shows the drawn pets one after another. The vector is taken by value so that the coroutine owns
// it across its waits, after the click handler has returned. The pets are already owned and saved,
// so a skipped reveal costs the player only the show.
Routine PetSpawnShop::RevealSequence(std::vector<Ref<PetController>> pets) {
    for (const Ref<PetController>& ref : pets) {
        PetController* pet = ref.Get();
        if (!pet) continue;
        if (!petSpawnAnimator) {
            Log::Error("PetSpawnShop: PetSpawnAnimator не назначен, показ питомца " + pet->petName + " пропущен");
            continue;
        }
        // Shared ownership, since the animator holds the callback and may keep it longer than this
        // coroutine's frame exists.
        auto done = std::make_shared<bool>(false);
        const std::string name = pet->petName;
        PlayReveal(*pet, [done] { *done = true; });
        // Polled here rather than through a capturing predicate in the co_await: the
        // compiler destroys such a temporary twice (a use after free under the sanitizers).
        while (!*done) co_await NextFrame();
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogPetObtained(name);
        co_await WaitRealSeconds(0.5);
    }
    EndDraw();
}

void PetSpawnShop::GetOneFreeButtonClicked() {
    if (drawing_) return;
    drawing_ = true;
    StartRoutine(FreePetRoutine());
}

// What every free request ends with: the button's state and a closed screen.
void PetSpawnShop::CompleteFreeRequest() {
    drawing_ = false;
    UpdateFreeButton();
    ExitShop();
}

void PetSpawnShop::FinishFreeDraw() {
    ShowParts(true);
    // Only a finished free draw counts against the limit; a failed ad ends in CompleteFreeRequest
    // without passing here. The count goes up before Save so that it is current when the save is
    // taken.
    freePetsReceived += 1;
    UpdateFreeButton();
    Save();
    CompleteFreeRequest();
}

Routine PetSpawnShop::FreePetRoutine() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("PetSpawnShop: AdsManager не найден, бесплатный питомец недоступен");
        CompleteFreeRequest();
        co_return;
    }
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(ad_placement::kRevPetFree);
    auto request = std::make_shared<FreeRequest>();
    Ref<GameObject> canvas = shopUICanvas;
    Ref<PetSpawnShop> self(this);
    SetShown(canvas.Get(), false);
    auto onComplete = [request, canvas] {
        // Only the first outcome counts: if the service reports failure and then success, the
        // second report changes nothing and is not logged.
        if (request->settled) return;
        request->settled = true;
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevPetFree, true);
        request->completed = true;
        request->processing = false;
        SetShown(canvas.Get(), true);
    };
    auto onFail = [request, canvas, self] {
        if (request->settled) return;
        request->settled = true;
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(ad_placement::kRevPetFree, false);
        request->completed = false;
        request->processing = false;
        SetShown(canvas.Get(), true);
        if (auto* s = self.Get()) s->UpdateFreeButton();
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    // The outcome may still be open when this await returns, so the loop after it waits for
    // processing to clear.
    co_await std::move(show);
    while (request->processing) co_await NextFrame();  // no capturing temporary in a co_await, as above
    PetController* pet = nullptr;
    if (request->completed && !availablePets.empty())
        pet = availablePets[world().random.Range(0, static_cast<int>(availablePets.size()))].Get();
    // Null when the ad failed, when no pet is left, or when the chosen pet no longer exists. The
    // request then ends without a pet and without touching freePetsReceived.
    if (!pet) {
        CompleteFreeRequest();
        co_return;
    }
    Obtain(*pet);
    Save();
    ShowParts(false);
    if (!petSpawnAnimator) {
        Log::Error("PetSpawnShop: PetSpawnAnimator не назначен!");
        FinishFreeDraw();
        co_return;
    }
    PlayReveal(*pet, [self] {
        if (auto* s = self.Get()) s->FinishFreeDraw();
    });
}

void PetSpawnShop::Inspect(PropertyVisitor& v) {
    v("maxPetPrice", maxPetPrice);
    v("isShopActive", isShopActive);
    v("isDrawing", drawing_);
    // Counts the list made by the last RefreshOffer, so pets drawn since then are still included.
    v("offered", static_cast<int>(availablePets.size()));
    v("freePetsReceived", freePetsReceived);
    v("maxFreePetsPerPlayer", maxFreePetsPerPlayer);
}

}  // namespace sky
