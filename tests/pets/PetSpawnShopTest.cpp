/*
 * Plays the gacha machine from entering its volume to the end of the reveal, and checks which pets
 * it offers, what a draw costs, what gets equipped and what lands in the save. A draw charges and
 * grants at once, the animator then shows the pet, and the screen closes when the reveal ends; the
 * free draw runs an ad first and raises its counter only after the reveal. Scripted random values
 * fix which pet comes out. The last tests run the animator on its own, with a callback that counts
 * completions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pets/PetScene.h"
#include "pets/PetSpawnAnimator.h"
#include "pets/PetSpawnShop.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

PetSpawnShop* AddShop(PetScene& s, int tier, bool free = true) {
    PetSpawnShop* shop = content::AddGachaMachine(s.w(), s.playerObj, s.pets, tier, Vec3(10, 0, 0), -90, free);
    // The save manager needs this link to store and restore the free pet counter, so it is set
    // before the first frames run.
    s.save->petShop = shop;
    s.Step(2);
    return shop;
}

// Keeps the order of availablePets, so comparisons with the result also check the sorting.
std::vector<std::string> Offered(PetSpawnShop& shop) {
    std::vector<std::string> out;
    for (auto& p : shop.availablePets) out.push_back(p->petName);
    return out;
}

bool Owned(PetScene& s, const std::string& name) { return s.Pet(name)->petBought; }

TEST(PetSpawnShop, OffersTheUnownedPetsWhosePriceRoundsDownToItsTier) {
    // For tier 5 the prices round down to 4, 5, 5 and 6, which leaves Five and FiveNine. Owned
    // would round to 5 as well and is left out only because the player has it.
    PetScene s({Kind("Low", 1, 4.99f), Kind("Five", 2, 5.0f), Kind("FiveNine", 3, 5.9f), Kind("Six", 4, 6.0f),
                Kind("Owned", 9, 5.5f)});
    s.Own("Owned");
    PetSpawnShop* shop = AddShop(s, 5);
    s.Enter(*shop);
    ASSERT_TRUE(shop->isShopActive);
    EXPECT_EQ(Offered(*shop), (std::vector<std::string>{"FiveNine", "Five"})) << "strongest first";
    EXPECT_EQ(shop->petCards.size(), 2u);
    // The first card belongs to FiveNine. Its price of 5.9 is shown as 5, and its multiplier 3 is
    // shown divided by ten, as +0.3.
    GameObject* card = shop->petCards[0].Get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Find("PetPriceText")->GetComponent<Text>()->text, "Price: 5 Wins");
    EXPECT_EQ(card->Find("PetMultiplierText")->GetComponent<Text>()->text, "+0.3m/s");
    EXPECT_EQ(card->Find("PetRarity/PetRarityText")->GetComponent<Text>()->text, "Common");
    EXPECT_FALSE(card->Find("EquipButton")->activeSelf());
    EXPECT_FALSE(shop->mainGameCanvas->activeSelf()) << "the HUD hides under the screen";
}

TEST(PetSpawnShop, ASingleDrawChargesOneTierEquipsRevealsClosesAndIsSavedAtOnce) {
    PetScene s({Kind("A", 1), Kind("B", 2)});
    PetSpawnShop* shop = AddShop(s, 5);
    // One draw at tier 5 leaves 7 - 5 = 2 wins, too few for a second.
    s.gm->Wins = 7;
    s.Enter(*shop);
    EXPECT_TRUE(shop->getPetButton->interactable);
    EXPECT_FALSE(shop->coverImage->gameObject().activeSelf());
    // The offer is sorted strongest first, so it is B, A and the value 0 picks index 0. The script
    // has to be in place before the click, because the draw happens inside it.
    s.w().random.Script({0.0f});  // the first offered pet: B, the stronger
    ASSERT_TRUE(shop->getPetButton->Click());
    EXPECT_EQ(s.gm->Wins, 2);
    EXPECT_TRUE(Owned(s, "B"));
    EXPECT_FALSE(Owned(s, "A"));
    EXPECT_EQ(s.Equipped(), (std::vector<std::string>{"B"}));
    auto saved = s.save->GetCurrentSave();
    ASSERT_TRUE(saved && saved->pets);
    EXPECT_EQ(saved->wins, 2);
    // Looked up by name, so the test does not depend on the order in which pets are saved.
    auto it = std::find_if(saved->pets->begin(), saved->pets->end(), [](auto& p) { return p.name == "B"; });
    ASSERT_NE(it, saved->pets->end());
    EXPECT_TRUE(it->bought && it->equipped);
    // The reveal alone is on the screen until it ends, then the screen closes.
    EXPECT_TRUE(shop->petSpawnAnimator->isPlaying());
    EXPECT_FALSE(shop->scrollView->activeSelf());
    EXPECT_FALSE(shop->getPetButton->gameObject().activeSelf());
    EXPECT_TRUE(shop->petSpawnAnimator->gameObject().activeInHierarchy());
    EXPECT_EQ(shop->petSpawnAnimator->petNameText->text, "B");
    EXPECT_EQ(shop->petSpawnAnimator->petMultiplierText->text, "+0.2");
    // The whole sequence takes 4.4 + 2 = 6.4 s. At 6.3 s the screen must still be open, and at 6.5
    // s it must be closed.
    s.Advance(6.3);
    EXPECT_TRUE(shop->isShopActive) << "4.4 s of reveal and 2 s of card";
    s.Advance(0.2);
    EXPECT_FALSE(shop->isShopActive);
    EXPECT_FALSE(shop->shopUICanvas->activeSelf());
    EXPECT_TRUE(shop->mainGameCanvas->activeSelf());
    EXPECT_EQ(s.CountEvents("pet_obtained"), 0) << "only the triple draw reports";
}

TEST(PetSpawnShop, ASingleDrawWithoutTheWinsDoesNothing) {
    PetScene s({Kind("A", 1)});
    PetSpawnShop* shop = AddShop(s, 5);
    // One win short of the tier's price of 5.
    s.gm->Wins = 4;
    s.Enter(*shop);
    EXPECT_FALSE(shop->getPetButton->interactable);
    EXPECT_TRUE(shop->coverImage->gameObject().activeSelf());
    EXPECT_TRUE(shop->needMoreWinsText->gameObject().activeSelf());
    // The button is disabled, so the handler is called directly to show that it checks the balance
    // itself.
    shop->GetPetButtonClicked();
    EXPECT_EQ(s.gm->Wins, 4);
    EXPECT_FALSE(Owned(s, "A"));
    EXPECT_TRUE(shop->isShopActive);
}

TEST(PetSpawnShop, TheTripleDrawNeedsThreePetsAndThreeTimesThePrice) {
    struct Case {
        int pets, wins;
        bool interactable;
    } cases[] = {{3, 15, true}, {3, 14, false}, {2, 100, false}, {4, 30, true}};
    for (const Case& c : cases) {
        std::vector<content::PetKind> kinds;
        for (int i = 0; i < c.pets; ++i) kinds.push_back(Kind("P" + std::to_string(i), 1.0f + static_cast<float>(i)));
        PetScene s(kinds);
        PetSpawnShop* shop = AddShop(s, 5);
        s.gm->Wins = c.wins;
        s.Enter(*shop);
        EXPECT_EQ(shop->getX3PetButton->interactable, c.interactable) << c.pets << " pets, " << c.wins << " wins";
        // Called for the refused rows too, where nothing may be charged or granted.
        shop->GetX3PetButtonClicked();
        int owned = 0;
        for (auto& k : kinds) owned += Owned(s, k.name) ? 1 : 0;
        if (!c.interactable) {
            EXPECT_EQ(s.gm->Wins, c.wins);
            EXPECT_EQ(owned, 0);
            // Both refusals log this message, even the row where the wins would suffice and a
            // third pet is missing.
            EXPECT_TRUE(s.tw->log().Contains("PetSpawnShop: Not enough wins to purchase the selected pets via Get X3 Pet."));
            continue;
        }
        EXPECT_EQ(s.gm->Wins, c.wins - 15);
        EXPECT_EQ(owned, 3) << "three different pets";
        EXPECT_EQ(s.Equipped().size(), 3u);
        // No frame has run since the draw, so the charge is in the save before the first reveal
        // has played.
        auto saved = s.save->GetCurrentSave();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->wins, c.wins - 15);
        // Three reveals, each reported, half a second apart; then the screen closes.
        ASSERT_TRUE(s.StepUntil([&] { return !shop->isShopActive; }, 60 * 25));
        EXPECT_EQ(s.CountEvents("pet_obtained"), 3);
    }
}

TEST(PetSpawnShop, FreePetsCountUpToTheLimitAfterTheirReveal) {
    // Three pets against a limit of two free ones, so the button disappears because of the limit
    // and not because the offer has run out.
    PetScene s({Kind("A", 1), Kind("B", 2), Kind("C", 3)});
    PetSpawnShop* shop = AddShop(s, 5);
    s.Enter(*shop);
    EXPECT_TRUE(shop->getOneFreeButton->gameObject().activeSelf());
    // The first number is what remains, not what was taken: it starts at 2/2 and reads 1/2 after
    // one free pet.
    EXPECT_EQ(shop->freePetButtonText->text, "Get 2/2 Free Pet");
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(shop->getOneFreeButton->Click()) << round;
        EXPECT_EQ(shop->freePetsReceived, round - 1) << "counted only after the reveal";
        ASSERT_TRUE(s.StepUntil([&] { return !shop->isShopActive; }, 60 * 10));
        EXPECT_EQ(shop->freePetsReceived, round);
        EXPECT_EQ(s.gm->Wins, 0) << "free pets cost nothing";
        EXPECT_EQ(s.Equipped().size(), static_cast<size_t>(round));
        auto saved = s.save->GetCurrentSave();
        ASSERT_TRUE(saved && saved->petShopData);
        EXPECT_EQ(saved->petShopData->freePetsReceived, round) << "the counter is saved when it grows";
        // The screen closed by itself while the player was still inside the volume, so the player
        // has to leave and enter again to reopen it.
        s.Leave(*shop);
        s.Enter(*shop);
        if (round == 1) {
            EXPECT_EQ(shop->freePetButtonText->text, "Get 1/2 Free Pet");
        }
    }
    EXPECT_FALSE(shop->getOneFreeButton->gameObject().activeSelf());
    // Each free pet starts one video, so two rounds give two events.
    EXPECT_EQ(s.CountEvents("video_ads_started"), 2);
}

// The ads service answers a request made before it is ready with a failure at once and
// again when its error overlay hides: the request takes the first and the screen stays shut.
TEST(PetSpawnShop, AFailedFreePetGrantsNothingAndTakesOneOutcome) {
    // The long latency keeps the ads SDK uninitialised for the whole test, so the request fails
    // without an ad being shown.
    PetScene s({Kind("A", 1)}, {}, [](TestWorld& tw) { tw.ads().initializeLatency = 1000; });
    PetSpawnShop* shop = AddShop(s, 5);
    s.Enter(*shop);
    // The button accepts the press although no ad can play; the failure shows only in what
    // follows.
    ASSERT_TRUE(shop->getOneFreeButton->Click());
    s.Step(2);
    EXPECT_FALSE(shop->isShopActive);
    EXPECT_FALSE(Owned(s, "A"));
    EXPECT_EQ(shop->freePetsReceived, 0);
    s.Advance(3);  // the second failure report comes with the overlay's end
    EXPECT_FALSE(shop->shopUICanvas->activeSelf()) << "a closed screen stays closed";
    EXPECT_EQ(s.CountEvents("video_ads_success"), 1);
    EXPECT_FALSE(shop->isDrawing());
}

TEST(PetSpawnShop, DrawsAndFreePetsSurviveARelaunch) {
    // Both scenes use this directory, which is how the second one finds what the first one saved.
    auto dir = TestWorld::NewTempDir();
    {
        PetScene s({Kind("A", 1), Kind("B", 2), Kind("C", 3)}, dir);
        PetSpawnShop* shop = AddShop(s, 5);
        // Exactly one paid draw, so the balance of 0 after the relaunch also proves that the
        // charge was saved.
        s.gm->Wins = 5;
        s.Enter(*shop);
        // The offer is C, B, A, so 0 draws C. With C owned it becomes B, A, and the 0 scripted for
        // the free pet draws B.
        s.w().random.Script({0.0f});
        ASSERT_TRUE(shop->getPetButton->Click());
        ASSERT_TRUE(s.StepUntil([&] { return !shop->isShopActive; }, 60 * 10));
        s.Leave(*shop);
        s.Enter(*shop);
        s.w().random.Script({0.0f});
        ASSERT_TRUE(shop->getOneFreeButton->Click());
        ASSERT_TRUE(s.StepUntil([&] { return !shop->isShopActive; }, 60 * 10));
        ASSERT_EQ(s.Equipped(), (std::vector<std::string>{"C", "B"}));
    }
    PetScene s({Kind("A", 1), Kind("B", 2), Kind("C", 3)}, dir);
    PetSpawnShop* shop = AddShop(s, 5);
    // The shop is added before loading, so the save manager already has a shop to hand the free
    // pet counter to.
    s.save->LoadGame();
    EXPECT_EQ(s.gm->Wins, 0);
    EXPECT_TRUE(Owned(s, "C"));
    EXPECT_TRUE(Owned(s, "B"));
    EXPECT_FALSE(Owned(s, "A"));
    EXPECT_EQ(s.Equipped(), (std::vector<std::string>{"B", "C"})) << "equipped again in the order they lie";
    EXPECT_EQ(shop->freePetsReceived, 1);
    s.Enter(*shop);
    EXPECT_EQ(Offered(*shop), (std::vector<std::string>{"A"}));
    EXPECT_EQ(shop->freePetButtonText->text, "Get 1/2 Free Pet");
    s.Advance(5.1);
    // B adds 2 and C adds 3, so both loaded pets are counted and A is not.
    EXPECT_FLOAT_EQ(s.gm->petMultiplier, 5);
    std::filesystem::remove_all(dir);
}

TEST(PetSpawnAnimator, ARevealThatCannotPlayCompletesAtOnce) {
    PetScene s({Kind("A", 1)});
    auto* bare = s.w().CreateObject("BareReveal")->AddComponent<PetSpawnAnimator>();
    s.Step();
    EXPECT_FALSE(bare->isReady());
    int done = 0;
    // No frame runs before the count is checked, so the callback must be called inside
    // PlayAnimation. A caller that waits for it would otherwise never go on.
    bare->PlayAnimation("pet_A", "A", 1, "Common", Color::White(), [&] { ++done; });
    EXPECT_EQ(done, 1);
    PetSpawnShop* shop = AddShop(s, 5);
    ASSERT_TRUE(shop->petSpawnAnimator->isReady());
    // This animator is ready, unlike the bare one, so the call ends early for a reason of its own
    // and logs it.
    shop->petSpawnAnimator->PlayAnimation("", "A", 1, "Common", Color::White(), [&] { ++done; });
    EXPECT_EQ(done, 2) << "no picture";
    EXPECT_TRUE(s.tw->log().Contains("PetSpawnAnimator: petSprite не может быть null."));
    // Longer than a full reveal of 6.4 s, so a second, late callback would have shown up by now.
    s.Advance(8);
    EXPECT_EQ(done, 2) << "and only once";
}

TEST(PetSpawnAnimator, TheRevealRunsInRealTimeWhileTheGameIsPaused) {
    PetScene s({Kind("A", 1)});
    PetSpawnShop* shop = AddShop(s, 5);
    PetSpawnAnimator& reveal = *shop->petSpawnAnimator.Get();
    // Advance still passes real seconds at scale 0, so a reveal driven by game time would stay at
    // its first frame.
    s.w().time.timeScale = 0;
    int done = 0;
    reveal.PlayAnimation("pet_A", "A", 7, "Epic", Color(1, 0, 1), [&] { ++done; });
    s.Advance(1);
    EXPECT_TRUE(reveal.petImage->gameObject().activeSelf());
    EXPECT_GT(reveal.petImage->transform().localScale().x, 0.1f) << "growing";
    int flying = 0;
    // A star counts as flying while its alpha is above one half. One second in, every star has to
    // pass.
    for (auto& star : reveal.starImages) flying += star->color.a > 0.5f ? 1 : 0;
    EXPECT_EQ(flying, static_cast<int>(reveal.starImages.size()));
    EXPECT_EQ(reveal.petMultiplierText->text, "+0.7");
    EXPECT_EQ(reveal.petRarityImage->color, Color(1, 0, 1));
    // Now 4.5 s in, past the 4.4 s of animation but inside the 2 s for which the card stays. The
    // callback is still due, and it comes before the 6.5 s reached by the next advance.
    s.Advance(3.5);
    EXPECT_TRUE(s.tw->log().Contains("PetSpawnAnimator: Анимация завершена."));
    EXPECT_FALSE(reveal.petImage->gameObject().activeSelf());
    EXPECT_EQ(done, 0);
    s.Advance(2);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace sky::test
