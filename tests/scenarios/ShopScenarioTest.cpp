// The character selection, the outfit shop and the locations in the default city,
// played through clicks, across a relaunch.
#include <gtest/gtest.h>

#include "core/GameLevelsManager.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/ui/ModalPanel.h"
#include "platform/storage/Storage.h"
#include "progression/GameWinController.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"
#include "shop/StartShopManager.h"

namespace sky::test {
namespace {

// Upper limit for the waits after an advertisement or a purchase; AdvanceUntil takes it together
// with the condition that ends the wait.
constexpr double kShopWait = 10;

// Leaves the start screens up so that the test clicks through them itself. A relaunch needs these
// options again, or the location question could not be checked there.
CityScenario::Options AnsweringMyself() {
    CityScenario::Options o;
    o.passStartScreens = false;
    return o;
}

// False both for an item that does not exist and for one switched off. Only the item's own switch
// counts, not whether its parents are active.
bool Wears(CityScenario& city, const std::string& item) {
    GameObject* g = city->Find("Player/Outfit/" + item, true);
    return g && g->activeSelf();
}

// Returns -1 when the manager or its light is missing, so a comparison with an expected intensity
// fails instead of dereferencing null.
float Sun(CityScenario&) {
    GameLevelsManager* levels = GameLevelsManager::Instance();
    return levels && levels->directionalLight ? levels->directionalLight->intensity : -1;
}

// On screen: active, and its dialog is the one shown, not one waiting behind another.
bool Asks(CityScenario& city, const std::string& button) {
    // The search starts at the button and climbs; the nearest ModalPanel decides. A missing
    // button, or one outside any dialog, gives false.
    for (GameObject* g = city.Find(button); g; g = g->parent())
        if (auto* modal = g->GetComponent<ModalPanel>()) return modal->isShown();
    return false;
}

// One continuous story in which each stage relies on the state left by the one before: the
// character, the outfit and the unlocked district made before the relaunch are what is looked for
// after it.
TEST(ShopScenario, AFirstStartChoosesACharacterThenALocationAndARelaunchBringsAllBack) {
    CityScenario city(AnsweringMyself());
    // First start: the character selection before anything else, Nova behind an advertisement.
    ASSERT_TRUE(Asks(city, "ApplyModel2Button"));
    EXPECT_FALSE(city.CanPlay());
    EXPECT_TRUE(city.IsShown("CharacterSelect/Screen/Panel/ApplyModel2Button/RewardIcon"));
    EXPECT_FALSE(city.IsShown("LocationSelect/Screen"));
    ASSERT_TRUE(city.Click("ApplyModel2Button"));
    // The button must still be visible while its icon is gone; the icon alone would also vanish if
    // the whole screen closed. The first click only unlocks Nova, and the second one selects her.
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("ApplyModel2Button") && !city.IsShown("RewardIcon"); }, kShopWait))
        << "the advertisement unlocks Nova";
    ASSERT_TRUE(city.Click("ApplyModel2Button"));
    city.Step(2);
    EXPECT_TRUE(city.IsShown("Player/Characters/Nova"));
    EXPECT_FALSE(city.IsShown("Player/Characters/Blocky"));
    EXPECT_TRUE(city.tw().storage().Exists("gamesave.json")) << "the choice is saved";
    // Then the location screen: Downtown open, the other districts locked.
    ASSERT_TRUE(city.IsShown("LocationSelect/Screen"));
    EXPECT_TRUE(city.IsShown("LocationSelect/Screen/Panel/Map2Button/Lock"));
    EXPECT_FALSE(city.IsShown("LocationSelect/Screen/Panel/Map1Button/Lock"));
    ASSERT_TRUE(city.Click("Map1Button"));
    city.Step(2);
    EXPECT_FALSE(city.IsShown("LocationSelect/Screen"));
    ASSERT_TRUE(city.CanPlay());
    // The sun's intensity tells which location's lighting is applied: 0.85 for the first map here,
    // 1.25 for the second further down.
    EXPECT_FLOAT_EQ(Sun(city), 0.85f);

    // Play: walk a little, then dress up in the shop.
    const Vec3 before = city.playerPosition();
    city.Hold("w", 1.0);
    EXPECT_GT(glm::length(city.playerPosition() - before), 1.0f);
    ASSERT_TRUE(city.Click("HUD/ShopButton"));
    city.Advance(0.3);
    ASSERT_TRUE(city.IsShown("ShopPreview/Camera")) << "the preview is drawn while the shop is open";
    EXPECT_TRUE(city.IsShown("ShopPreview/Model/Characters/Nova")) << "the preview wears the player's character";
    // One press on Headgear reaches the Cap and two on Top reach the Hoodie. These presses change
    // only the preview model until BuyButton is clicked.
    ASSERT_TRUE(city.Click("OutfitShop/Screen/Panel/Categories/Headgear/PlusButton"));
    ASSERT_TRUE(city.Click("OutfitShop/Screen/Panel/Categories/Top/PlusButton"));
    ASSERT_TRUE(city.Click("OutfitShop/Screen/Panel/Categories/Top/PlusButton"));
    EXPECT_TRUE(city.IsShown("ShopPreview/Model/Outfit/Top/Hoodie"));
    EXPECT_FALSE(Wears(city, "Top/Hoodie")) << "nothing is the player's before the purchase";
    ASSERT_TRUE(city.Click("BuyButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, kShopWait));
    EXPECT_TRUE(Wears(city, "Headgear/Cap"));
    EXPECT_TRUE(Wears(city, "Top/Hoodie"));
    EXPECT_FALSE(city.IsShown("ShopPreview/Camera"));

    // A boss defeat opens the next district; the win screen leads to the location screen.
    GameWinController::Instance()->ShowWinUI();
    // ShowWinUI is called directly, so no fight has to be played to reach the win screen and the
    // unlock.
    city.Step(2);
    ASSERT_TRUE(city.Click("SelectLevelButton"));
    city.Step(2);
    EXPECT_FALSE(city.IsShown("LocationSelect/Screen/Panel/Map2Button/Lock"));
    ASSERT_TRUE(city.Click("Map2Button"));
    city.Step(2);
    ASSERT_TRUE(city.CanPlay());
    EXPECT_FLOAT_EQ(Sun(city), 1.25f);
    GameObject* pad = city.Find("StartPad");
    ASSERT_NE(pad, nullptr);
    EXPECT_LT(glm::length(city.playerPosition() - pad->transform().position()), 1.0f) << "a new district starts at the start";

    // The same options are passed again so that the location screen waits for a click on this
    // start too.
    city.Relaunch(AnsweringMyself());
    city.Step(10);
    EXPECT_FALSE(city.IsShown("CharacterSelect/Screen")) << "a second start asks for the location only";
    ASSERT_TRUE(Asks(city, "Map2Button"));
    EXPECT_TRUE(city.IsShown("Player/Characters/Nova"));
    EXPECT_FALSE(city.IsShown("Player/Characters/Blocky"));
    EXPECT_TRUE(Wears(city, "Headgear/Cap"));
    EXPECT_TRUE(Wears(city, "Top/Hoodie"));
    // Map indices count from zero, so Map2Button corresponds to index 1. This is read before any
    // click, which shows that the choice came from the save.
    EXPECT_EQ(GameLevelsManager::Instance()->GetCurrentActiveMapIndex(), 1);
    EXPECT_FLOAT_EQ(Sun(city), 1.25f);
    EXPECT_FALSE(city.IsShown("LocationSelect/Screen/Panel/Map2Button/Lock")) << "the unlock survives";
    ASSERT_TRUE(city.Click("Map2Button"));
    city.Step(2);
    EXPECT_TRUE(city.CanPlay());
    // Choosing the map that is already current must leave the index as it was.
    EXPECT_EQ(GameLevelsManager::Instance()->GetCurrentActiveMapIndex(), 1);

    // Nova's unlock survives too: the selection, opened from the shop, shows no advertisement mark.
    ASSERT_TRUE(city.Click("HUD/ShopButton"));
    city.Step(2);
    ASSERT_TRUE(city.Click("CharacterButton"));
    city.Step(2);
    ASSERT_TRUE(Asks(city, "ApplyModel2Button"));
    // Meaningful only after the Asks check above: with the selection known to be on screen, a
    // hidden icon means Nova is unlocked rather than that the dialog is closed.
    EXPECT_FALSE(city.IsShown("RewardIcon"));
    ASSERT_TRUE(city.Click("ApplyModel1Button"));
    city.Step(2);
    EXPECT_TRUE(city.IsShown("Player/Characters/Blocky"));
    // The cap was bought while Nova was selected, so this shows that switching the character
    // leaves the outfit on.
    EXPECT_TRUE(Wears(city, "Headgear/Cap")) << "the outfit fits either character";
    EXPECT_TRUE(city.CanPlay());
}

TEST(ShopScenario, TheShopsAndTheirStagesSitWhereNothingElseGoesOff) {
    CityScenario city;
    for (const char* stage : {"ShopPreview", "SelectionStage"}) {
        GameObject* g = city->Find(stage, true);
        ASSERT_NE(g, nullptr) << stage;
        const Vec3 at = g->transform().position();
        EXPECT_GT(glm::length(at - city.playerPosition()), 2500.0f) << stage << ": beyond the city camera's far plane";
        // Inactive children are included, so a collider on a part that is switched off for now is
        // found as well.
        EXPECT_TRUE(g->GetComponentsInChildren<Collider>(true).empty()) << stage << ": nothing to walk into";
    }
    const Vec3 start = city.playerPosition();
    // The player is left idle at the spawn: a shop that opens, or a drift of half a unit or more,
    // would mean something there acts on them without input.
    city.Advance(3);
    EXPECT_TRUE(city.CanPlay());
    EXPECT_FALSE(city.IsShown("OutfitShop/Screen"));
    EXPECT_LT(glm::length(city.playerPosition() - start), 0.5f);
    // The Russian text says that GameLevelsManager was not found. It has to match the logged
    // message exactly; if that wording changes, this check passes without testing anything.
    EXPECT_FALSE(city.tw().log().Contains("GameLevelsManager не найден"));
}

}  // namespace
}  // namespace sky::test
