/*
 * Drives StartShopManager in a small world by clicks and direct calls, and reads back the active
 * objects, the checkpoint file, the log and the analytics events. SelectionScene sets the ad
 * outcome and the stored checkpoint before it loads the scene, then steps a few frames so that the
 * selection is ready. Model 2 begins locked; a rewarded ad or a direct UnlockModel writes the
 * unlock to the checkpoint. Applying a model is a separate step, and it is the one that closes the
 * screen and raises the completion event.
 */
#include "shop/StartShopManager.h"

#include <gtest/gtest.h>

#include "ShopScene.h"
#include "platform/ui/Text.h"
#include "save/SaveFormat.h"

namespace sky::test {
namespace {

constexpr const char* kCheckpoint = GameSaveManager::kCheckpointFileName;

struct SelectionScene : ShopBase {
    StartShopManager* shop = nullptr;
    GameObject* screen = nullptr;
    GameObject* model1 = nullptr;
    GameObject* model2 = nullptr;
    GameObject* mark = nullptr;
    Button* first = nullptr;
    Button* second = nullptr;
    Text* caption2 = nullptr;
    // Raised by the subscription below, once for each completion event, so a button bound twice
    // would show up here as an extra count.
    int completions = 0;

    // An empty checkpoint writes no file at all, which is how a test gets a first start; any other
    // text is stored as it is, even when it is not valid JSON.
    explicit SelectionScene(bool withAds = true, const std::string& checkpoint = "",
                            AdOutcome outcome = AdOutcome::Complete) {
        w.ads().defaultScript(AdFormat::Rewarded).outcome = outcome;
        if (!checkpoint.empty()) {
            EXPECT_TRUE(storage().WriteTextAtomic(kCheckpoint, checkpoint));
        }
        w.Load([&](World& world) {
            AddManagers(world, withAds);
            GameObject* characters = world.CreateObject("Characters", &player->gameObject());
            model1 = world.CreateObject("Blocky", characters);
            model2 = world.CreateObject("Nova", characters);
            // Model 1 is the one showing at the start, so a later switch to model 2 is visible in
            // both flags.
            model2->SetActive(false);
            GameObject* root = world.CreateObject("CharacterSelect");
            screen = world.CreateObject("Screen", root);
            // Hidden by the scene itself, so an active screen after the first steps proves that
            // the manager opened it.
            screen->SetActive(false);
            first = AddButton(world, "ApplyModel1Button", screen);
            second = AddButton(world, "ApplyModel2Button", screen);
            caption2 = world.CreateObject("Text", &second->gameObject())->AddComponent<Text>();
            mark = world.CreateObject("RewardIcon", &second->gameObject());
            // The references below are filled inside the same builder, before the first Step, so
            // the manager has them when its frames begin.
            shop = root->AddComponent<StartShopManager>();
            shop->player = Ref<GameObject>(&player->gameObject());
            shop->model1 = Ref<GameObject>(model1);
            shop->model2 = Ref<GameObject>(model2);
            shop->startShopUI = Ref<GameObject>(screen);
            shop->gameCanvas = Ref<GameObject>(hud);
            shop->applyModel1Button = first;
            shop->applyModel2Button = second;
            shop->model2ButtonText = caption2;
            shop->model2RewardIcon = Ref<GameObject>(mark);
            // The handler captures this, so the scene must stay at one address while the manager
            // can still raise the event.
            shop->OnCharacterSelectionComplete.Subscribe([this] { ++completions; });
        });
        w.Step(3);
    }
    SimpleCheckpointData Checkpoint() {
        SimpleCheckpointData c;
        std::string error;
        // A parse failure is reported but does not stop the test; the caller then goes on with
        // whatever c holds.
        EXPECT_TRUE(ParseCheckpoint(FileText(kCheckpoint), c, error)) << error;
        return c;
    }
};

TEST(StartShop, AFirstStartOpensWithModel2MarkedAndModel1AppliesAndSaves) {
    SelectionScene s;
    ASSERT_TRUE(s.screen->activeSelf()) << "opens by itself without a save";
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_FALSE(s.input->controlsEnabled);
    EXPECT_TRUE(s.mark->activeSelf());
    EXPECT_FALSE(s.caption2->gameObject().activeSelf());
    // Checked before the click, so the same file existing afterwards shows that applying the model
    // wrote it.
    EXPECT_FALSE(s.storage().Exists("gamesave.json"));
    ASSERT_TRUE(s.first->Click());
    s.w.Step();
    EXPECT_TRUE(s.model1->activeSelf());
    EXPECT_FALSE(s.model2->activeSelf());
    EXPECT_FALSE(s.screen->activeSelf());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(s.input->controlsEnabled);
    EXPECT_TRUE(s.storage().Exists("gamesave.json"));
    EXPECT_EQ(s.completions, 1);
    EXPECT_EQ(s.Events("character_selected"), 1u);
}

TEST(StartShop, AnAdvertisementUnlocksModel2IntoANewCheckpointAndAFurtherClickAppliesIt) {
    SelectionScene s;
    // On a locked model the click asks for the advertisement; the five frames after it let the ad
    // run and its reward arrive.
    ASSERT_TRUE(s.second->Click());
    s.w.Step(5);
    EXPECT_TRUE(s.screen->activeSelf()) << "back after the advertisement";
    EXPECT_FALSE(s.model2->activeSelf()) << "unlocking does not apply";
    EXPECT_FALSE(s.mark->activeSelf());
    EXPECT_TRUE(s.caption2->gameObject().activeSelf());
    SimpleCheckpointData c = s.Checkpoint();
    // Entry 0 is model 1 and entry 1 is model 2. The selected model stays 1, since an unlock alone
    // selects nothing.
    EXPECT_EQ(c.unlockedCharacterModels, (std::vector<bool>{true, true}));
    EXPECT_EQ(c.selectedCharacterModel, 1);
    // Has to be an ASSERT: the position is optional and the next line dereferences it. Its x of 3
    // is where AddManagers put the player, so the new checkpoint took the live position.
    ASSERT_TRUE(c.playerPosition);
    EXPECT_FLOAT_EQ(c.playerPosition->x, 3);
    ASSERT_TRUE(s.second->Click());
    s.w.Step();
    EXPECT_TRUE(s.model2->activeSelf());
    EXPECT_FALSE(s.model1->activeSelf());
    EXPECT_EQ(s.completions, 1);
}

TEST(StartShop, AFailedAdvertisementUnlocksNothingAndGivesTheSelectionBack) {
    SelectionScene s(true, "", AdOutcome::DisplayFailure);
    ASSERT_TRUE(s.second->Click());
    s.w.Step(5);
    EXPECT_TRUE(s.screen->activeSelf());
    EXPECT_FALSE(s.shop->IsModelUnlocked(2));
    EXPECT_TRUE(s.mark->activeSelf());
}

// The stored model list as the unlock finds it, and what it leaves.
TEST(StartShop, TheUnlockWidensOrReplacesWhatTheCheckpointHeld) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<bool> expected;
        // True when the stored text cannot be parsed; its other fields are then lost and are not
        // compared.
        bool setAside;
    };
    const Case cases[] = {
        {"one entry is widened", R"({"playerPosition":{"x":1,"y":2,"z":3},"unlockedCharacterModels":[true],"currentActiveMapIndex":1})",
         {true, true}, false},
        {"no list", R"({"playerPosition":{"x":1,"y":2,"z":3},"currentActiveMapIndex":1})", {true, true}, false},
        {"unreadable file: a fresh one", "{not json", {true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case brings its own temporary data directory, so no case sees the
        // checkpoint another one wrote. UnlockModel is called directly, so no ads manager is
        // needed.
        SelectionScene s(false, c.stored);
        EXPECT_TRUE(s.shop->UnlockModel(2));
        SimpleCheckpointData record = s.Checkpoint();
        EXPECT_EQ(record.unlockedCharacterModels, c.expected);
        if (!c.setAside) {
            // Both values come from the stored JSON: map index 1 and y 2. The live player stands
            // at y 0.25, so a 2 here means that the unlock edited the old record and did not build
            // a new one from the scene.
            EXPECT_EQ(record.currentActiveMapIndex, 1) << "the rest of the checkpoint stays";
            EXPECT_FLOAT_EQ(record.playerPosition->y, 2);
        }
        EXPECT_TRUE(s.shop->IsModelUnlocked(2));
    }
}

TEST(StartShop, AFailedWriteIsLoggedAsAFailureAndUnlocksNothing) {
    SelectionScene s(false);
    // Makes the next write fail before its rename, so the unlock must not be kept in memory when
    // it did not reach the disk.
    s.storage().FailNextWriteBeforeRename();
    EXPECT_FALSE(s.shop->UnlockModel(2));
    EXPECT_FALSE(s.shop->IsModelUnlocked(2));
    EXPECT_TRUE(s.w.log().Contains("[StartShopManager] Ошибка при разблокировке модели"));
    // The message about a newly created save must be absent too, or the log would report a success
    // that never happened.
    EXPECT_FALSE(s.w.log().Contains("Создано новое сохранение"));
}

TEST(StartShop, WithoutTheAdsServiceTheUnlockIsGrantedAndLogged) {
    SelectionScene s(false);
    ASSERT_TRUE(s.second->Click());
    s.w.Step();
    EXPECT_TRUE(s.w.log().Contains("[StartShopManager] AdsManager не найден!"));
    EXPECT_TRUE(s.shop->IsModelUnlocked(2));
}

TEST(StartShop, ApplyingByNameFindsTheModelNamedInTheTextOrFallsBackToModel1) {
    // The name is looked for anywhere in the text: "Model Nova skin" gives 2. "HopperNova" holds
    // both names and gives 1, so model 1 wins a tie. "Zed" also gives 1, but model 1 is already
    // active by then, so the log line checked below is what shows the fallback. Nothing is
    // unlocked in this scene: applying by name does not ask whether model 2 is.
    const std::pair<const char*, int> cases[] = {{"Hopper", 1}, {"Model Nova skin", 2}, {"HopperNova", 1}, {"Zed", 1}};
    SelectionScene s;
    for (const auto& [name, model] : cases) {
        SCOPED_TRACE(name);
        s.shop->ApplyCharacterByName(name);
        EXPECT_EQ(s.shop->ActiveModel(), model);
    }
    EXPECT_TRUE(s.w.log().Contains("Неизвестное имя модели: Zed. Применение модели 1 по умолчанию."));
}

TEST(StartShop, ReopeningLaterRaisesTheCompletionAgain) {
    SelectionScene s;
    ASSERT_TRUE(s.first->Click());
    s.w.Step();
    s.shop->ShowCharacterSelection();
    s.w.Step();
    ASSERT_TRUE(s.screen->activeSelf());
    // If reopening had bound the buttons again, this click would raise the event twice and the
    // total would be 3.
    ASSERT_TRUE(s.first->Click());
    s.w.Step();
    EXPECT_EQ(s.completions, 2) << "the buttons were bound once, not twice";
}

}  // namespace
}  // namespace sky::test
