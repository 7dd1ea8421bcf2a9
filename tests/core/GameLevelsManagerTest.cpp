/*
 * Checks how choosing and unlocking locations changes the map cards, the light, the player's
 * position and the stored checkpoint. Every test builds a LevelsScene, which creates the managers,
 * the player and the cards and steps the world twice before the test acts. The tests then click a
 * card or call GameLevelsManager directly, and read the result from the scene objects, the log or
 * the checkpoint file. Indices passed to the manager count from 0, while levelIndex on a card
 * counts from 1.
 */
#include "core/GameLevelsManager.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/render/Light.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "save/GameAutoSave.h"
#include "save/GameSaveManager.h"
#include "save/SaveFormat.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

constexpr const char* kCheckpoint = GameSaveManager::kCheckpointFileName;
// Differs from the player's position in the scene, so a test can tell a move to the start from
// staying put.
const Vec3 kStart(0, 0.25f, -4);

// The pointers refer to objects created in the world w, so they are of use only while that scene
// stays loaded.
struct LevelsScene {
    TestWorld w;
    GameLevelsManager* levels = nullptr;
    GameSaveManager* save = nullptr;
    GameAutoSave* autoSave = nullptr;
    Light* sun = nullptr;
    GameObject* player = nullptr;
    GameObject* screen = nullptr;
    std::vector<Button*> buttons;

    explicit LevelsScene(int maps = 3) {
        w.Load([&](World& world) {
            auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            player = world.CreateObject("Player");
            player->tag = "Player";
            player->transform().SetPosition(Vec3(20, 5, 30));
            gm->playerController = player->AddComponent<PlayerController>();
            save = world.CreateObject("GameSaveManager")->AddComponent<GameSaveManager>();
            world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
            autoSave = world.CreateObject("GameAutoSave")->AddComponent<GameAutoSave>();
            // Saving is on from the outset, so the tests can check that it is still on, or on
            // again, after a choice.
            autoSave->EnableAutoSave();
            sun = world.CreateObject("Sun")->AddComponent<Light>();
            GameObject* root = world.CreateObject("LocationSelect");
            screen = world.CreateObject("Screen", root);
            // The cards are created under an inactive screen, so a test that clicks one shows the
            // screen first.
            screen->SetActive(false);
            levels = root->AddComponent<GameLevelsManager>();
            for (int i = 0; i < maps; ++i) {
                GameObject* card = world.CreateObject("Map" + std::to_string(i + 1), screen);
                card->AddComponent<RectTransform>();
                auto* button = card->AddComponent<Button>();
                buttons.push_back(button);
                LevelMapData map;
                map.mapButton = button;
                map.mapImage = world.CreateObject("Picture", card)->AddComponent<Image>();
                map.mapLockImage = Ref<GameObject>(world.CreateObject("Lock", card));
                map.levelName = "Map" + std::to_string(i + 1);
                map.levelIndex = i + 1;
                levels->levelMaps.push_back(map);
            }
            // These references are filled in while the scene is being built, before the world
            // takes its first step.
            levels->startScreenCanvas = Ref<GameObject>(screen);
            levels->directionalLight = sun;
            levels->startPosition = kStart;
        });
        w.Step(2);
    }
    // Reads the file back and parses it, so the tests see what was stored and not what the manager
    // holds in memory. A parse error marks the test as failed but does not stop it.
    SimpleCheckpointData Checkpoint() {
        SimpleCheckpointData c;
        std::string text, error;
        w.storage().ReadText(kCheckpoint, text);
        EXPECT_TRUE(ParseCheckpoint(text, c, error)) << error;
        return c;
    }
};

TEST(Locations, TheFirstIsOpenAndTheOthersShowTheirLocks) {
    LevelsScene s;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const LevelMapData& m = s.levels->levelMaps[i];
        EXPECT_EQ(m.isUnlocked, i == 0);
        EXPECT_EQ(m.mapLockImage->activeSelf(), i != 0);
        // The picture of an open location is nearly opaque, and that of a locked one is fainter.
        EXPECT_FLOAT_EQ(m.mapImage->color.a, i == 0 ? 0.98f : 0.78f);
        EXPECT_EQ(m.mapButton->interactable, i == 0);
    }
}

TEST(Locations, ChoosingTheCurrentOneKeepsThePlayerAndWritesACheckpointThere) {
    LevelsScene s;
    // A checkpoint with a cube name is stored first, so the empty name found later proves that the
    // choice wrote a new one.
    s.save->SaveCheckpoint(Vec3(7, 7, 7), "SaveCube (3)");
    s.levels->ShowStartScreen();
    // Goes through the button instead of SelectMap, so the link from card to manager is tested
    // too.
    ASSERT_TRUE(s.buttons[0]->Click());
    EXPECT_FALSE(s.screen->activeSelf());
    // Location 0 is already the current one, so the player must not be moved to the start.
    EXPECT_EQ(s.player->transform().position(), Vec3(20, 5, 30));
    const SimpleCheckpointData c = s.Checkpoint();
    EXPECT_EQ(c.saveCubeName, "");
    EXPECT_FLOAT_EQ(c.playerPosition->x, 20);
    EXPECT_EQ(c.currentActiveMapIndex, 0);
    EXPECT_TRUE(s.autoSave->isEnabled);
    EXPECT_FLOAT_EQ(s.sun->intensity, 0.5f);
}

TEST(Locations, ChangingTheLocationClearsCheckpointsAndStartsOverAtTheStart) {
    LevelsScene s;
    s.save->SaveCheckpoint(Vec3(7, 7, 7), "SaveCube (3)");
    // Opens the second location without unlocking it in play, and gives the list that must survive
    // the change.
    s.levels->LoadUnlockedMapsState({true, true, false});
    // Clears earlier messages, so the ones checked next can only come from this selection.
    s.w.log().Clear();
    s.levels->SelectMap(1);
    EXPECT_TRUE(s.w.log().Contains("[GameSaveManager] Чекпоинты успешно удалены"));
    EXPECT_TRUE(s.w.log().Contains("Смена карты с 0 на 1. Выполняем сброс чекпоинтов и перемещение игрока."));
    EXPECT_EQ(s.player->transform().position(), kStart);
    const SimpleCheckpointData c = s.Checkpoint();
    EXPECT_EQ(c.saveCubeName, "");
    EXPECT_EQ(c.currentActiveMapIndex, 1);
    // The old checkpoints are deleted on a change, so the unlocked list has to be written again
    // with the new one or the progress would be lost.
    EXPECT_EQ(c.unlockedMaps, (std::vector<bool>{true, true, false}));
    EXPECT_FLOAT_EQ(c.playerPosition->z, kStart.z);
    EXPECT_EQ(s.levels->GetCurrentActiveMapIndex(), 1);
    EXPECT_FLOAT_EQ(s.sun->intensity, 1.5f);
    EXPECT_TRUE(s.autoSave->isEnabled) << "the growth is kept again from the new start";
    // The interval starts from zero, so time counted at the old location does not carry over.
    EXPECT_EQ(s.autoSave->timer, 0);
}

TEST(Locations, UnlockingTakesTheFirstLockedOneUntilAllAreOpen) {
    LevelsScene s;
    // From open, locked, locked, the first call opens index 1, the second opens index 2 and the
    // third finds nothing left.
    s.levels->UnlockNextMap();
    EXPECT_TRUE(s.levels->levelMaps[1].isUnlocked);
    EXPECT_FALSE(s.levels->levelMaps[1].mapLockImage->activeSelf());
    EXPECT_TRUE(s.levels->levelMaps[1].mapButton->interactable);
    EXPECT_EQ(s.Checkpoint().unlockedMaps, (std::vector<bool>{true, true, false}));
    s.levels->UnlockNextMap();
    // With the file gone, any write by the third call would bring it back and be noticed.
    s.w.storage().Delete(kCheckpoint);
    s.levels->UnlockNextMap();
    EXPECT_FALSE(s.w.storage().Exists(kCheckpoint)) << "all open: nothing more to write";
}

TEST(Locations, AStoredListLongerThanTheLocationsSetsOnlyThoseThatExist) {
    LevelsScene s(2);
    s.levels->LoadUnlockedMapsState({false, true, true, true});
    ASSERT_EQ(s.levels->levelMaps.size(), 2u);
    // The stored list wins even over the first location, which is open by default. Its entries 2
    // and 3 have no card here and are ignored.
    EXPECT_FALSE(s.levels->levelMaps[0].isUnlocked);
    EXPECT_TRUE(s.levels->levelMaps[1].isUnlocked);
}

TEST(Locations, EachOfTheFirstThreeHasItsOwnLightAndAnyOtherGetsOne) {
    LevelsScene s;
    // The scene has only indices 0 to 2, so 3 and 7 show that the light falls back to 1.0 even for
    // a location that does not exist.
    const std::pair<int, float> cases[] = {{0, 0.5f}, {1, 1.5f}, {2, 1.0f}, {3, 1.0f}, {7, 1.0f}};
    for (const auto& [index, intensity] : cases) {
        SCOPED_TRACE(index);
        s.levels->SetLightIntensityForMap(index);
        EXPECT_FLOAT_EQ(s.sun->intensity, intensity);
    }
}

TEST(Locations, AnIndexOutsideTheListIsRefused) {
    LevelsScene s;
    // With three locations the valid indices are 0 to 2. A refused choice must leave a message,
    // keep the current index and write no checkpoint.
    s.levels->SelectMap(5);
    EXPECT_TRUE(s.w.log().Contains("GameLevelsManager: Invalid map index 5"));
    EXPECT_EQ(s.levels->GetCurrentActiveMapIndex(), 0);
    EXPECT_FALSE(s.w.storage().Exists(kCheckpoint));
}

}  // namespace
}  // namespace sky::test
