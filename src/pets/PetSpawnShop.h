#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Button;
class Collider;
class Image;
class PetController;
class PetManager;
class PetSpawnAnimator;
class Text;

// A gacha machine of one price tier. Walking into its volume opens its screen with the
// pets of the tier not yet owned (price rounded down = maxPetPrice). A draw costs
// maxPetPrice wins and picks uniformly among them; X3 draws three different ones for three
// times the price; a few are free for a rewarded advertisement. Every drawn pet is owned
// and equipped at once, the reveal presents it, and the screen closes.
//
// Draws are written to the save at once, and the free counter when it grows. A free
// request takes only its first outcome: the ads service may report a failure twice.
class PetSpawnShop : public Component {
public:
    Ref<GameObject> player;
    Template petCardPrefab;
    Ref<Transform> contentContainer;
    Ref<GameObject> shopUICanvas;
    Ref<Collider> shopCollider;
    Ref<Button> getPetButton;
    Ref<Button> getX3PetButton;
    Ref<Button> exitButton;
    Ref<Text> needMoreWinsText;
    Ref<Image> coverImage;
    Ref<PetSpawnAnimator> petSpawnAnimator;
    Ref<GameObject> scrollView;
    Ref<PetManager> petManager;
    int maxPetPrice = 5;  // wins: the tier and the price of one draw
    Ref<Button> getOneFreeButton;  // optional
    Ref<Text> freePetButtonText;   // optional
    int maxFreePetsPerPlayer = 2;
    int freePetsReceived = 0;  // read and written by the save manager
    Ref<Image> allPetsCollectedImage;
    Color cardPetColor1 = Color::White(), cardPetColor2 = Color::White(), cardPetColor3 = Color::White(),
          cardPetColor4 = Color::White(), cardPetColor5 = Color::White();
    Color rarityColor1 = Color::White(), rarityColor2 = Color::White(), rarityColor3 = Color::White(),
          rarityColor4 = Color::White(), rarityColor5 = Color::White();
    Ref<GameObject> mainGameCanvas;
    // ---- run time
    std::vector<Ref<GameObject>> petCards;
    std::vector<Ref<PetController>> availablePets;  // the offer, in card order
    bool isShopActive = false;

    void ActivateShop();
    void ExitShop();
    void GetPetButtonClicked();
    void GetX3PetButtonClicked();
    void GetOneFreeButtonClicked();
    int GetFreePetsReceived() const { return freePetsReceived; }
    int GetMaxFreePetsPerPlayer() const { return maxFreePetsPerPlayer; }
    void SetFreePetsData(int received);
    // Whether a pet belongs to this machine's tier.
    bool IsInTier(const PetController& pet) const;
    bool isDrawing() const { return drawing_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    struct FreeRequest;
    void RefreshOffer();
    void CreateCard(PetController& pet);
    void UpdateFreeButton();
    void ShowParts(bool shown);
    void Obtain(PetController& pet);
    void PlayReveal(PetController& pet, std::function<void()> onComplete);
    void EndDraw();
    void FinishFreeDraw();
    void CompleteFreeRequest();
    Routine RevealSequence(std::vector<Ref<PetController>> pets);
    Routine FreePetRoutine();
    bool IsPlayer(Collider& other) const;
    int Wins() const;
    bool ready_ = false;
    bool drawing_ = false;
};

}  // namespace sky
