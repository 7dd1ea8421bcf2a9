/*
 * Plays the outfit shop on a scene with two identical outfit trees, the player's and the
 * preview's, where an item counts as worn when its object is active. Opening copies the player's
 * tree to the preview, and plus and minus then change only the preview. Buying shows a rewarded
 * ad, and its completion carries the preview back to the player and writes the save. The exit
 * button or a failed ad leaves the player's tree alone.
 */
#include <gtest/gtest.h>

#include "ShopScene.h"
#include "save/SaveFormat.h"
#include "shop/PlayerOutfit.h"
#include "shop/ShopItemManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopPlayerInventory.h"
#include "shop/ShopPlayerInventoryApply.h"
#include "shop/ShopPlayerNameChanger.h"

namespace sky::test {
namespace {

// An outfit root: Top (Tee, Vest, Coat), Headgear (Cap, Hat), Bag (Pack).
GameObject* OutfitRoot(World& world, const std::string& name) {
    // Items start inactive, so a fresh root wears nothing. The order of the table matters: the
    // tests index the collected outfit by position, 0 for Top, 1 for Headgear and 2 for Bag, and
    // the ring test expects Tee, Vest, Coat.
    GameObject* root = world.CreateObject(name);
    const std::pair<const char*, std::vector<const char*>> categories[] = {
        {"Top", {"Tee", "Vest", "Coat"}}, {"Headgear", {"Cap", "Hat"}}, {"Bag", {"Pack"}}};
    for (const auto& [category, items] : categories) {
        GameObject* c = world.CreateObject(category, root);
        for (const char* item : items) world.CreateObject(item, c)->SetActive(false);
    }
    return root;
}

// Sets one item directly and leaves the others in its category alone, which is how the tests put
// on two at once. Both names must exist in the tree, since the lookups are not checked.
void Wear(GameObject* root, const std::string& category, const std::string& item, bool worn = true) {
    root->FindChild(category)->FindChild(item)->SetActive(worn);
}

struct OutfitScene : ShopBase {
    GameObject* playerRoot = nullptr;
    GameObject* previewRoot = nullptr;
    GameObject* screen = nullptr;
    ShopManager* shop = nullptr;
    ShopItemManager* tops = nullptr;
    Button* open = nullptr;
    Button* exit = nullptr;
    Button* buy = nullptr;

    // The outcome scripts the rewarded ad that a purchase shows, so one argument picks a completed
    // or a failed purchase.
    explicit OutfitScene(AdOutcome outcome = AdOutcome::Complete) {
        w.ads().defaultScript(AdFormat::Rewarded).outcome = outcome;
        w.Load([&](World& world) {
            AddManagers(world, true);
            playerRoot = OutfitRoot(world, "PlayerOutfit");
            previewRoot = OutfitRoot(world, "PreviewOutfit");
            // The save manager looks at the player's tree, so items merely tried on in the preview
            // are not what gets saved.
            save->partsParent = Ref<GameObject>(playerRoot);
            auto* playerOutfit = playerRoot->AddComponent<PlayerOutfit>();
            playerOutfit->partsParent = Ref<GameObject>(playerRoot);
            auto* apply = playerRoot->AddComponent<ShopPlayerInventoryApply>();
            apply->partsParent = Ref<GameObject>(playerRoot);
            auto* previewOutfit = previewRoot->AddComponent<PlayerOutfit>();
            previewOutfit->partsParent = Ref<GameObject>(previewRoot);
            GameObject* root = world.CreateObject("OutfitShop");
            screen = world.CreateObject("Screen", root);
            auto* inventory = root->AddComponent<ShopPlayerInventory>();
            inventory->partsParent = Ref<GameObject>(previewRoot);
            // Joins the two sides: the inventory works on the preview, this script on the player.
            inventory->targetApplyScript = apply;
            GameObject* names = world.CreateObject("Names", screen);
            auto* changer = names->AddComponent<ShopPlayerNameChanger>();
            GameObject* row = world.CreateObject("TopRow", screen);
            tops = row->AddComponent<ShopItemManager>();
            tops->playerTransform = Ref<Transform>(&player->transform());
            // The row works on the preview's Top, so its buttons leave the player alone. Headgear
            // and Bag have no row, and the tests set them with Wear.
            tops->itemsParent = Ref<GameObject>(previewRoot->FindChild("Top"));
            tops->buttonPlus = AddButton(world, "Plus", row);
            tops->buttonMinus = AddButton(world, "Minus", row);
            open = AddButton(world, "ShopButton", hud);
            exit = AddButton(world, "ExitShopButton", screen);
            buy = AddButton(world, "BuyButton", screen);
            GameObject* view = world.CreateObject("PreviewCamera");
            shop = root->AddComponent<ShopManager>();
            shop->shopCanvas = Ref<GameObject>(screen);
            shop->gameCanvas = Ref<GameObject>(hud);
            shop->shopButton = open;
            shop->exitShopButton = exit;
            shop->buyButton = buy;
            shop->shopPlayerInventory = inventory;
            shop->shopPlayerNameChanger = changer;
            shop->playerOutfit = playerOutfit;
            shop->shopPlayerOutfit = previewOutfit;
            shop->cameraPlayerView = Ref<GameObject>(view);
        });
        w.Step(3);
    }
    // Top's three items, at one a frame, fit in the five steps; a longer category would need more
    // before its buttons are clicked.
    void Open() {
        ASSERT_TRUE(open->Click());
        w.Step(5);  // the rows fill their lists one item a frame
    }
    OutfitMap PlayerWears() { return PlayerOutfit::Collect(*playerRoot); }
    OutfitMap PreviewWears() { return PlayerOutfit::Collect(*previewRoot); }
};

using Items = std::vector<std::string>;

TEST(OutfitShop, OpeningCopiesThePlayerAndKeepsOneItemPerCategory) {
    OutfitScene s;
    EXPECT_FALSE(s.screen->activeSelf()) << "closed until asked";
    Wear(s.playerRoot, "Top", "Vest");
    Wear(s.playerRoot, "Top", "Coat");
    Wear(s.playerRoot, "Headgear", "Cap");
    s.Open();
    EXPECT_TRUE(s.shop->IsShopOpen());
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_FALSE(s.input->controlsEnabled);
    const OutfitMap preview = s.PreviewWears();
    EXPECT_EQ(preview[0].second, Items{"Vest"}) << "the first of the two";
    EXPECT_EQ(preview[1].second, Items{"Cap"});
    // ResetCategoryState logs when it hides an extra item, so its silence shows that the copy
    // itself had already dropped Coat.
    EXPECT_FALSE(s.w.log().Contains("ResetCategoryState")) << "nothing left to trim";
    EXPECT_EQ(s.PlayerWears()[0].second, (Items{"Vest", "Coat"})) << "the player is untouched";
}

TEST(OutfitShop, PlusAndMinusWalkTheRingThroughNothing) {
    OutfitScene s;
    s.Open();
    struct Step {
        bool plus;
        const char* shown;  // "" for nothing
    };
    // Nothing worn is a stop of its own between Coat and Tee, so three items make a ring of four.
    // Five pluses from nothing go once round and end on Tee; the minuses then pass through nothing
    // to Coat and walk down to nothing again.
    const Step steps[] = {{true, "Tee"},  {true, "Vest"}, {true, "Coat"}, {true, ""},   {true, "Tee"},
                          {false, ""},    {false, "Coat"}, {false, "Vest"}, {false, "Tee"}, {false, ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.plus ? "plus to " : "minus to ") + step.shown);
        ASSERT_TRUE((step.plus ? s.tops->buttonPlus : s.tops->buttonMinus)->Click());
        const Items expected = *step.shown ? Items{step.shown} : Items{};
        EXPECT_EQ(s.PreviewWears()[0].second, expected);
        // Holds both ways: the index is -1 exactly when nothing is shown.
        EXPECT_EQ(s.tops->currentItemIndex == -1, !*step.shown);
    }
}

TEST(OutfitShop, APurchaseTransfersEveryCategoryAndIsSavedAtOnce) {
    OutfitScene s;
    Wear(s.playerRoot, "Top", "Tee");
    Wear(s.playerRoot, "Bag", "Pack");
    s.Open();
    ASSERT_TRUE(s.tops->buttonPlus->Click());  // Tee -> Vest
    // These edits bypass the row, so the purchase has to take what is active on the preview, not
    // just what the buttons chose.
    Wear(s.previewRoot, "Bag", "Pack", false);  // the bag emptied on the preview
    Wear(s.previewRoot, "Headgear", "Hat");
    ASSERT_TRUE(s.buy->Click());
    s.w.Step(5);
    EXPECT_FALSE(s.shop->IsShopOpen());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(s.input->controlsEnabled);
    const OutfitMap wears = s.PlayerWears();
    EXPECT_EQ(wears[0].second, Items{"Vest"});
    EXPECT_EQ(wears[1].second, Items{"Hat"});
    EXPECT_EQ(wears[2].second, Items{}) << "an emptied category is emptied on the player";
    SaveDataWrapper saved;
    std::string error;
    // Only five frames have passed since the click, so the file has to come from the purchase
    // itself. The emptied Bag still has its entry, which is why the size is 3.
    ASSERT_TRUE(ParseSave(s.FileText("gamesave.json"), saved, error)) << error;
    ASSERT_TRUE(saved.playerOutfit);
    ASSERT_EQ(saved.playerOutfit->size(), 3u);
    EXPECT_EQ((*saved.playerOutfit)[0].activeItems, Items{"Vest"});
    EXPECT_EQ((*saved.playerOutfit)[2].activeItems, Items{});
    EXPECT_EQ(s.Events("video_ads_success"), 1u);
}

TEST(OutfitShop, ClosingWithoutAPurchaseLeavesThePlayerAsTheyWere) {
    OutfitScene s;
    Wear(s.playerRoot, "Top", "Tee");
    s.Open();
    ASSERT_TRUE(s.tops->buttonPlus->Click());
    ASSERT_TRUE(s.exit->Click());
    s.w.Step();
    EXPECT_FALSE(s.shop->IsShopOpen());
    EXPECT_EQ(s.PlayerWears()[0].second, Items{"Tee"});
    EXPECT_FALSE(s.storage().Exists("gamesave.json"));
    s.Open();
    EXPECT_EQ(s.PreviewWears()[0].second, Items{"Tee"}) << "the next opening copies the player again";
}

TEST(OutfitShop, AFailedAdvertisementKeepsTheShopOpenWithThePreviewAsItWas) {
    OutfitScene s(AdOutcome::DisplayFailure);
    s.Open();
    ASSERT_TRUE(s.tops->buttonPlus->Click());
    ASSERT_TRUE(s.buy->Click());
    s.w.Step(5);
    EXPECT_TRUE(s.shop->IsShopOpen());
    // Plus from nothing put Tee on the preview; the failed ad neither clears it nor passes it on
    // to the player.
    EXPECT_EQ(s.PreviewWears()[0].second, Items{"Tee"});
    EXPECT_EQ(s.PlayerWears()[0].second, Items{});
    EXPECT_TRUE(s.w.log().Contains("Shop: Ошибка показа rewarded рекламы (failed)"));
}

TEST(OutfitShop, ResetCategoryStateKeepsTheLastShownItem) {
    OutfitScene s;
    s.Open();
    Wear(s.previewRoot, "Top", "Tee");
    Wear(s.previewRoot, "Top", "Coat");
    // Tee and Coat are both active, so one is hidden and the log counts 1. The last in tree order
    // stays here, while the copy on opening keeps the first.
    s.shop->ResetCategoryState("Top");
    EXPECT_EQ(s.PreviewWears()[0].second, Items{"Coat"});
    EXPECT_TRUE(s.w.log().Contains("ResetCategoryState: В категории Top было деактивировано 1 лишних предметов"));
}

TEST(PlayerOutfitApply, ListedItemsShowAndEveryOtherHides) {
    OutfitScene s;
    Wear(s.playerRoot, "Headgear", "Cap");
    // Nowhere has no object in the tree; it is passed over and does not stop Coat from showing.
    PlayerOutfit::Apply(*s.playerRoot, OutfitMap{{"Top", {"Coat"}}, {"Nowhere", {"Thing"}}});
    const OutfitMap wears = s.PlayerWears();
    EXPECT_EQ(wears[0].second, Items{"Coat"});
    EXPECT_EQ(wears[1].second, Items{}) << "a category the outfit does not name is emptied";
}

}  // namespace
}  // namespace sky::test
