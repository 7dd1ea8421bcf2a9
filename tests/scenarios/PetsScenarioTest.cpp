// Pets in the default city: winning, buying at the pet shop, drawing at a gacha machine,
// the pet following the player, and all of it kept across a relaunch.
#include <gtest/gtest.h>

#include <vector>

#include "content/Templates.h"
#include "core/GameManager.h"
#include "pets/PetController.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel3D.h"
#include "player/PlayerInputManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

const Vec3 kStart(0, 0.25f, -4);
// In front of the counter of the pet shop, and of the cheapest gacha machine.
const Vec3 kPetShopFront(-9.4f, 0.3f, -10);
const Vec3 kGachaFront(9.3f, 0.3f, -2);

PetController* PlayerPet(CityScenario& city, const std::string& name) {
    GameObject* g = city->Find("Player/Pets/" + name, true);
    return g ? g->GetComponent<PetController>() : nullptr;
}

// The rooftop zone worth two wins, then no to keeping the height.
void WinTwo(CityScenario& city) {
    const std::vector<GameObject*> near = content::BuildingsNearest(city.world(), kStart);
    ASSERT_GE(near.size(), 2u);
    GameObject* zone = near[1]->FindChild("WinZone");
    ASSERT_NE(zone, nullptr);
    const int before = city.game()->Wins;
    city.Teleport(zone->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, 10));
    EXPECT_EQ(city.game()->Wins, before + 2);
    ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/NoButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, 3));
}

TEST(PetsScenario, WinBuyAPetSeeItFollowAndKeepItAcrossARelaunch) {
    CityScenario city;
    ASSERT_NO_FATAL_FAILURE(WinTwo(city));
    ASSERT_EQ(city.game()->Wins, 2);

    city.Teleport(kPetShopFront);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("PetShop/Screen"); }, 2));
    EXPECT_EQ(city->time.timeScale, 0) << "the shop pauses the game";
    EXPECT_EQ(city.TextOf("PetShop/Screen/ScrollView/Viewport/Content/PetCard_Cat/PetPriceText"), "Cost 2 Wins");
    ASSERT_TRUE(city.Click("PetShop/Screen/ScrollView/Viewport/Content/PetCard_Cat/BuyButton"));
    EXPECT_EQ(city.game()->Wins, 0);
    EXPECT_EQ(city.TextOf("PetShop/Screen/ScrollView/Viewport/Content/PetCard_Cat/BuyButton"), "Bought");
    ASSERT_TRUE(city.Click("PetShop/Screen/ExitButton"));
    EXPECT_EQ(city->time.timeScale, 1);
    EXPECT_FALSE(city.IsShown("PetShop/Screen"));

    // The cat hovers by the player, shows its multiplier and keeps up when the player runs.
    PetController* cat = PlayerPet(city, "Cat");
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(cat->gameObject().activeInHierarchy());
    ASSERT_NE(cat->petMultiplierText.Get(), nullptr);
    city.Teleport(kStart + Vec3(0, 0.05f, -6));
    city.Advance(1);
    EXPECT_EQ(cat->petMultiplierText->text, "+0.2");
    const Vec3 catBefore = cat->transform().position();
    city.Hold("w", 1.5);
    city.Advance(0.5);
    const Vec3 player = city.playerPosition();
    EXPECT_GT(glm::length(cat->transform().position() - catBefore), 3.0f) << "it came along";
    EXPECT_LT(glm::length(cat->transform().position() - (player + Vec3(0, 1, 0))), 2.0f) << "beside the player";
    const float grown = city.game()->MaxJumpHeight;
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.game()->MaxJumpHeight != grown; }, 6));
    EXPECT_FLOAT_EQ(city.game()->petMultiplier, 2);

    city.Relaunch();
    // The load point under the spawn applies the full save.
    ASSERT_TRUE(city.AdvanceUntil(
        [&] {
            PetController* c = PlayerPet(city, "Cat");
            return c && c->petBought && c->petEquiped && c->gameObject().activeInHierarchy();
        },
        5));
    cat = PlayerPet(city, "Cat");
    EXPECT_EQ(city.game()->Wins, 0);
    // The purchase was saved where the player stood, in front of the counter, but the
    // game never starts a player inside a shop's volume: the start pad instead.
    EXPECT_FALSE(city.IsShown("PetShop/Screen"));
    ASSERT_TRUE(city.CanPlay());
    const float height = city.game()->MaxJumpHeight;
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.game()->MaxJumpHeight != height; }, 6));
    EXPECT_FLOAT_EQ(city.game()->MaxJumpHeight - height,
                    static_cast<float>(city.game()->autoMaxJumpHeightIncrement) + 2)
        << "the growth tick includes the cat";
    EXPECT_LT(glm::length(cat->transform().position() - (city.playerPosition() + Vec3(0, 1, 0))), 2.0f);
}

TEST(PetsScenario, AGachaDrawRevealsThePetThenClosesAndTheNextOneIsFree) {
    CityScenario city;
    ASSERT_NO_FATAL_FAILURE(WinTwo(city));
    city.Teleport(kGachaFront);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("PetGacha_2/Screen"); }, 2));
    EXPECT_FALSE(city.IsShown("HUD/WinsCounter")) << "the HUD hides under the machine's screen";
    EXPECT_EQ(city.TextOf("PetGacha_2/Screen/GetFreePetButton"), "Get 2/2 Free Pet");
    ASSERT_TRUE(city.Click("PetGacha_2/Screen/GetPetButton"));
    EXPECT_EQ(city.game()->Wins, 0);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("PetGacha_2/Screen/Reveal/PetName"); }, 1));
    const std::string drawn = city.TextOf("PetGacha_2/Screen/Reveal/PetName");
    PetController* pet = PlayerPet(city, drawn);
    ASSERT_NE(pet, nullptr) << drawn;
    EXPECT_TRUE(pet->petEquiped);
    EXPECT_FALSE(city.IsShown("PetGacha_2/Screen/GetPetButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return !city.IsShown("PetGacha_2/Screen"); }, 8));
    EXPECT_TRUE(city.CanPlay());

    // Out and back in: one of the two free pets, for an advertisement.
    city.Teleport(kStart + Vec3(4, 0.05f, -4));
    city.Advance(0.5);
    city.Teleport(kGachaFront);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("PetGacha_2/Screen"); }, 2));
    ASSERT_TRUE(city.Click("PetGacha_2/Screen/GetFreePetButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return !city.IsShown("PetGacha_2/Screen"); }, 30));
    int owned = 0;
    for (const char* n : {"Cat", "Dog", "Chick"}) owned += PlayerPet(city, n)->petBought ? 1 : 0;
    EXPECT_EQ(owned, 2);

    city.Relaunch();
    city.Teleport(kGachaFront);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("PetGacha_2/Screen"); }, 5));
    EXPECT_EQ(city.TextOf("PetGacha_2/Screen/GetFreePetButton"), "Get 1/2 Free Pet");
    EXPECT_TRUE(PlayerPet(city, drawn)->petEquiped);
}

}  // namespace
}  // namespace sky::test
