/*
 * Checks the screen where owned pets are equipped, and two other users of the same pet state: the
 * dump section and the outfit records. The screen tests add it to a PetScene, click its real
 * buttons and read back the cards, the canvases and the PetController flags. Ownership comes from
 * PetScene::Own before the screen is opened.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pets/PetEquipManager.h"
#include "pets/PetScene.h"
#include "pets/PetsDump.h"
#include "pets/PlayerPetsOutfit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerInputManager.h"

namespace sky::test {
namespace {

// The two frames run before the screen is handed back, so tests can click its buttons straight
// away.
PetEquipManager* AddScreen(PetScene& s) {
    PetEquipManager* screen = content::AddPetEquipScreen(s.w(), s.playerObj, s.pets);
    s.Step(2);
    return screen;
}

// Keeps the order of petCards, so comparing the result checks sorting as well as content. Every
// card needs a PetNameText child with a Text; neither lookup is guarded.
std::vector<std::string> CardNames(PetEquipManager& screen) {
    std::vector<std::string> out;
    for (auto& c : screen.petCards) out.push_back(c->Find("PetNameText")->GetComponent<Text>()->text);
    return out;
}

// Opening hides the game canvas and switches the player's controls off; closing has to undo both,
// or the player would be left unable to move.
TEST(PetEquipManager, WithNoPetOwnedOnlyTheMessageShows) {
    PetScene s({Kind("A", 1)});
    PetEquipManager* screen = AddScreen(s);
    ASSERT_TRUE(screen->petManagerButton->Click());
    EXPECT_TRUE(screen->isShopActive);
    EXPECT_TRUE(screen->noPetsMessageImage->activeSelf());
    EXPECT_TRUE(screen->petCards.empty());
    EXPECT_FALSE(screen->mainGameCanvas->activeSelf());
    EXPECT_FALSE(PlayerInputManager::Instance()->controlsEnabled);
    ASSERT_TRUE(screen->exitButton->Click());
    EXPECT_FALSE(screen->shopUICanvas->activeSelf());
    EXPECT_TRUE(screen->mainGameCanvas->activeSelf());
    EXPECT_TRUE(PlayerInputManager::Instance()->controlsEnabled);
}

TEST(PetEquipManager, OwnedPetsStrongestFirstEquipAndUnequip) {
    // NotOwned has the highest multiplier and would head the list if ownership were ignored.
    PetScene s({Kind("Weak", 1), Kind("Strong", 14.7f), Kind("NotOwned", 30)});
    s.Own("Weak");
    s.Own("Strong");
    PetEquipManager* screen = AddScreen(s);
    // 14.7 rounds down to 14, the start of the second band, so Strong's card must take this
    // colour.
    screen->cardPetColor2 = Color(0, 1, 0);
    ASSERT_TRUE(screen->petManagerButton->Click());
    ASSERT_EQ(CardNames(*screen), (std::vector<std::string>{"Strong", "Weak"}));
    GameObject* strong = screen->petCards[0].Get();
    EXPECT_EQ(strong->Find("PetMultiplierText")->GetComponent<Text>()->text, "+0.14.7m/s");
    EXPECT_EQ(strong->Find("CardBackground")->GetComponent<Image>()->color, Color(0, 1, 0));
    Button* equip = strong->Find("EquipButton")->GetComponent<Button>();
    EXPECT_EQ(equip->gameObject().GetComponentInChildren<Text>(true)->text, "Equip");
    ASSERT_TRUE(equip->Click());
    EXPECT_TRUE(s.Pet("Strong")->petEquiped);
    EXPECT_TRUE(s.Pet("Strong")->gameObject().activeSelf());
    EXPECT_EQ(equip->gameObject().GetComponentInChildren<Text>(true)->text, "Unequip");
    // The same button is clicked a second time, so the card has to survive equipping; only its
    // label and the pet's state change.
    ASSERT_TRUE(equip->Click());
    EXPECT_FALSE(s.Pet("Strong")->petEquiped);
    EXPECT_FALSE(s.Pet("Strong")->gameObject().activeSelf());
}

TEST(PetsDump, OwnedEquippedAndTheMultiplier) {
    PetScene s({Kind("A", 2), Kind("B", 3.5f), Kind("C", 9)});
    s.Own("A");
    s.Own("B");
    s.pets->EquipPet(s.Pet("B"));
    s.Pet("B")->petBought = true;
    nlohmann::ordered_json d = PetsDumpSection(s.w());
    EXPECT_EQ(d["owned"], nlohmann::ordered_json::array({"A", "B"}));
    EXPECT_EQ(d["equipped"], nlohmann::ordered_json::array({"B"}));
    // Only B is equipped, so its 3.5 is the whole multiplier: A is merely owned and C is neither.
    EXPECT_EQ(d["multiplier"], 3.5);
    TestWorld empty;
    EXPECT_TRUE(PetsDumpSection(empty.world()).is_null());
}

// The records are a map keyed by pet name. Editing them changes no pet until they are applied, and
// applying sets flags and visibility directly without going through PetManager's slots.
TEST(PlayerPetsOutfit, CollectsAndAppliesRecordsByName) {
    PetScene s({Kind("A", 2), Kind("B", 3)});
    auto* outfit = s.playerObj->AddComponent<PlayerPetsOutfit>();
    outfit->petsParent = &s.pets->transform();
    auto records = outfit->CollectPetsOutfit();
    ASSERT_EQ(records.size(), 2u);
    records["B"].petEquiped = true;
    records["B"].petMultiplier = 7;
    records["B"].fly = false;
    outfit->ApplyPetsOutfit(&records);
    EXPECT_TRUE(s.Pet("B")->petEquiped);
    EXPECT_TRUE(s.Pet("B")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(s.Pet("B")->petMultiplier, 7);
    EXPECT_FALSE(s.Pet("B")->fly);
    EXPECT_TRUE(s.Equipped().empty()) << "no slot taken";
    // A null map is reported as an error in the log and must not crash.
    outfit->ApplyPetsOutfit(nullptr);
    EXPECT_TRUE(s.tw->log().Contains(LogLevel::Error, "PlayerPetsOutfit"));
}

}  // namespace
}  // namespace sky::test
