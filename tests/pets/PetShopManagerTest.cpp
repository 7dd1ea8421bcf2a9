/*
 * Drives the pet shop screen inside a small test scene and checks what a purchase, an equip press
 * and the opening and closing of the screen do to pets, wins, cards and the save. Each test builds
 * a scene from a list of pet kinds, adds the shop, sets the balance, then enters the shop's
 * volume, which opens the screen. Presses mostly go straight to the shop's handlers with a pet and
 * its card, and the results are read back from the pet, the game manager, the card's texts and the
 * log.
 */
#include <gtest/gtest.h>

#include "pets/PetScene.h"
#include "pets/PetShopManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

PetShopManager* AddShop(PetScene& s) {
    // The tests read petCards straight after this returns, so the two frames the shop needs first
    // are run here.
    PetShopManager* shop = content::AddPetShop(s.w(), s.playerObj, Vec3(-10, 0, 0), 90);
    s.Step(2);
    return shop;
}

// Finds a card by its object name, "PetCard_" plus the pet's name. Empty handles are skipped, and
// an unknown name gives nullptr, which most callers dereference without a check.
GameObject* Card(PetShopManager& shop, const std::string& name) {
    for (auto& c : shop.petCards)
        if (c && c->name == "PetCard_" + name) return c.Get();
    return nullptr;
}

std::string Label(GameObject* button) { return button->GetComponentInChildren<Text>(true)->text; }

TEST(PetShopManager, ACardPerPetWithItsTexts) {
    PetScene s({Kind("Cat", 2, 12.7f), Kind("Dog", 3.5f, 2)});
    // Owned before the shop exists, so the dog's card has to come up as bought without any click.
    s.Own("Dog");
    PetShopManager* shop = AddShop(s);
    ASSERT_EQ(shop->petCards.size(), 2u);
    GameObject* cat = Card(*shop, "Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->Find("PetPriceText")->GetComponent<Text>()->text, "Cost 12 Wins");
    EXPECT_EQ(cat->Find("PetMultiplierText")->GetComponent<Text>()->text, "+2 to height");
    EXPECT_TRUE(cat->Find("LockImage")->activeSelf());
    EXPECT_EQ(Label(cat->Find("BuyButton")), "Buy");
    EXPECT_FALSE(cat->Find("EquipButton")->activeSelf());
    GameObject* dog = Card(*shop, "Dog");
    EXPECT_FALSE(dog->Find("LockImage")->activeSelf());
    EXPECT_EQ(Label(dog->Find("BuyButton")), "Bought");
    EXPECT_FALSE(PetShopManager::GetBuyButton(*dog)->interactable);
    EXPECT_EQ(Label(dog->Find("EquipButton")), "Equip");
    EXPECT_EQ(dog->Find("ModelContainer")->children().size(), 1u) << "a copy of the pet";
}

TEST(PetShopManager, BuyingPaysThePriceRoundedDown) {
    // The price 12.7 counts as 12: 12 wins leave 0, 11 are one short and stay untouched, and 20
    // leave 8.
    struct Case {
        int wins;
        bool bought;
        int left;
    } cases[] = {{12, true, 0}, {11, false, 11}, {20, true, 8}};
    for (const Case& c : cases) {
        PetScene s({Kind("Cat", 2, 12.7f)});
        PetShopManager* shop = AddShop(s);
        s.gm->Wins = c.wins;
        s.Enter(*shop);
        // Calling the handler instead of clicking the button makes the refused case reach the
        // handler's own check of the balance.
        shop->BuyButtonClicked(s.Pet("Cat"), Card(*shop, "Cat"));
        EXPECT_EQ(s.Pet("Cat")->petBought, c.bought) << c.wins;
        EXPECT_EQ(s.gm->Wins, c.left);
        EXPECT_EQ(s.tw->log().Contains("PetShopManager: Недостаточно wins для покупки питомца."), !c.bought);
        if (!c.bought) continue;
        EXPECT_TRUE(s.Pet("Cat")->petEquiped);
        EXPECT_TRUE(s.Pet("Cat")->gameObject().activeSelf());
        EXPECT_EQ(Label(Card(*shop, "Cat")->Find("EquipButton")), "Unequip");
        EXPECT_FALSE(Card(*shop, "Cat")->Find("LockImage")->activeSelf());
        // The test never asks for a save, so anything found here was stored by the purchase
        // itself.
        auto saved = s.save->GetCurrentSave();
        ASSERT_TRUE(saved && saved->pets) << "a purchase is saved at once";
        EXPECT_EQ(saved->wins, c.left);
        EXPECT_TRUE((*saved->pets)[0].bought);
    }
}

TEST(PetShopManager, AFifthPetIsBoughtButNotEquipped) {
    // Five wins pay for five pets at 1 each, so money cannot be what keeps E unequipped. E also
    // has the highest multiplier, which shows that a stronger pet does not push out a weaker one.
    PetScene s({Kind("A", 1, 1), Kind("B", 1, 1), Kind("C", 1, 1), Kind("D", 1, 1), Kind("E", 9, 1)});
    PetShopManager* shop = AddShop(s);
    s.gm->Wins = 5;
    s.Enter(*shop);
    for (const char* n : {"A", "B", "C", "D", "E"}) shop->BuyButtonClicked(s.Pet(n), Card(*shop, n));
    EXPECT_TRUE(s.Pet("E")->petBought);
    EXPECT_FALSE(s.Pet("E")->petEquiped);
    EXPECT_EQ(shop->CountEquippedPets(), 4);
    EXPECT_TRUE(s.tw->log().Contains("PetShopManager: Не удалось экипировать питомца E, так как все 4 позиции заняты."));
}

TEST(PetShopManager, PetsEquippedHereShareTheFirstSlotAndUnequipFreesIt) {
    PetScene s({Kind("A", 1, 1), Kind("B", 1, 1)});
    PetShopManager* shop = AddShop(s);
    s.gm->Wins = 2;
    s.Enter(*shop);
    shop->BuyButtonClicked(s.Pet("A"), Card(*shop, "A"));
    shop->BuyButtonClicked(s.Pet("B"), Card(*shop, "B"));
    EXPECT_EQ(s.Pet("A")->offset, Vec3(1, 1, -1));
    EXPECT_EQ(s.Pet("B")->offset, Vec3(1, 1, -1)) << "this shop takes no slot";
    // The same handler works as a toggle: this press unequips A, which buying had equipped, and
    // the next one equips it again.
    shop->EquipButtonClicked(s.Pet("A"), Card(*shop, "A"));
    EXPECT_FALSE(s.Pet("A")->petEquiped);
    EXPECT_FALSE(s.Pet("A")->gameObject().activeSelf());
    EXPECT_EQ(Label(Card(*shop, "A")->Find("EquipButton")), "Equip");
    shop->EquipButtonClicked(s.Pet("A"), Card(*shop, "A"));
    EXPECT_TRUE(s.Pet("A")->petEquiped);
}

TEST(PetShopManager, TheScreenPausesTheGameAndGivesBackTheTimeScaleItFound) {
    PetScene s({Kind("A", 1, 1)});
    PetShopManager* shop = AddShop(s);
    // A value other than 1 tells restoring the old scale apart from resetting it to normal speed.
    s.w().time.timeScale = 0.5;
    s.Enter(*shop);
    EXPECT_TRUE(shop->shopUICanvas->activeSelf());
    EXPECT_EQ(s.w().time.timeScale, 0);
    // Read after the pause has begun, so a difference 12 seconds later could only come from growth
    // that ignored the pause.
    const float height = s.gm->MaxJumpHeight;
    s.Advance(12);
    EXPECT_EQ(s.gm->MaxJumpHeight, height) << "no growth while paused";
    s.Leave(*shop);
    EXPECT_TRUE(shop->isShopActive) << "leaving the volume does not close it";
    ASSERT_TRUE(s.w().Find("PetShop/Screen/ExitButton")->GetComponent<Button>()->Click());
    EXPECT_FALSE(shop->isShopActive);
    EXPECT_FALSE(shop->shopUICanvas->activeSelf());
    EXPECT_EQ(s.w().time.timeScale, 0.5);
}

TEST(PetShopManager, CardsCatchUpWithPetsObtainedElsewhere) {
    PetScene s({Kind("A", 1, 1)});
    PetShopManager* shop = AddShop(s);
    s.gm->Wins = 5;
    // The card was built while A was still unowned, so the "Bought" label below depends on the
    // refresh made on entering.
    s.Own("A");  // drawn at a gacha machine meanwhile
    s.Enter(*shop);
    EXPECT_EQ(Label(Card(*shop, "A")->Find("BuyButton")), "Bought");
    // Click returns false for a button that is not interactable. Five wins would cover the price
    // of 1, so the unchanged balance is not due to a lack of money.
    EXPECT_FALSE(PetShopManager::GetBuyButton(*Card(*shop, "A"))->Click());
    EXPECT_EQ(s.gm->Wins, 5) << "never sold twice";
}

TEST(PetShopManager, WithoutItsReferencesItStaysInert) {
    PetScene s({Kind("A", 1, 1)});
    // The component is added alone, with none of the canvas and card references that AddPetShop
    // wires up. Entering must then neither open the screen nor stop time, so the scale stays 1.
    auto* shop = s.w().CreateObject("BareShop")->AddComponent<PetShopManager>();
    s.Step();
    EXPECT_TRUE(s.tw->log().Contains(LogLevel::Error, "PetShopManager"));
    s.Enter(*shop);
    EXPECT_FALSE(shop->isShopActive);
    EXPECT_EQ(s.w().time.timeScale, 1);
}

}  // namespace
}  // namespace sky::test
