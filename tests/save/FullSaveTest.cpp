/*
 * Exercises GameSaveManager::SaveGame, from collecting the live scene to the file and the
 * save_complete event. The first tests pin down what is written, both for a nearly empty scene and
 * for one with most groups present. The others deal with saves that can't or shouldn't go ahead,
 * and share one rule: an existing file is replaced only by a complete new one, and success is
 * reported only once the write has succeeded. Writes are immediate unless asyncWrites is set, in
 * which case the outcome arrives later on the main thread.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "pets/PetController.h"
#include "pets/PetSpawnShop.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "save/SaveFormat.h"
#include "save/SaveScene.h"
#include "tutorial/TutorialManager.h"

using namespace sky;

namespace {
// Taken from the manager, so the tests read the same file that SaveGame writes.
constexpr const char* kSaveFile = GameSaveManager::kSaveFileName;
}

// Only the game state and the player exist here. The other groups are still written, with default
// numbers or empty lists, so the file has the same keys whatever the scene contains.
TEST(FullSave, ASceneWithOnlyTheGameStateWritesTheDefaultsOfEveryOtherGroup) {
    test::SaveScene s;
    s.gm->playerName = "Прыгун";
    s.gm->Wins = 42;
    s.gm->MaxJumpCount = 5;
    s.gm->MaxJumpHeight = 1234.5f;
    s.gm->autoMaxJumpHeightIncrement = 60;
    s.playerObject().transform().SetPosition(Vec3(1.5f, -2.25f, 0.1f));
    s.save->SaveGame();
    // Comparing the whole text fixes the key order, the lack of spaces, the unescaped Cyrillic and
    // the short floats. 0.1f has no exact binary form, yet it must come out as 0.1.
    EXPECT_EQ(s.Text(kSaveFile),
              R"j({"playerName":"Прыгун","wins":42,"maxJumpCount":5,"maxJumpHeight":1234.5,)j"
              R"j("autoMaxJumpHeightIncrement":60,"rebirthCount":0,"winsForRebirth":10,"winsIncrementStep":5,)j"
              R"j("rebirthBonus":50,"rebirthBonusIncrement":10,"lastPosition":{"x":1.5,"y":-2.25,"z":0.1},)j"
              R"j("pets":[],"petShopData":{"freePetsReceived":0},"playerOutfit":[],"jumpBonuses":[],)j"
              R"j("heightBonuses":[],"tutorialData":{"currentTutorialIndex":0},)j"
              R"j("audioSettings":{"musicVolume":1,"sfxVolume":1},"sensitivitySettings":{"pcSensitivityX":20,)j"
              R"j("pcSensitivityY":10,"mobileSensitivityX":0.16,"mobileSensitivityY":0.5},"portals":[]})j");
    auto done = s.Events("save_complete");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(s.Param(done[0], "save_type"), "full_save");
    EXPECT_EQ(s.Param(done[0], "save_name"), "gamesave.json");
}

// Builds a scene with most groups filled, saves it, and reads the file back through ParseSave, so
// that the checks compare records and don't depend on the layout of the text.
TEST(FullSave, EveryGroupIsCollectedFromTheLiveScene) {
    test::SaveScene s;
    World& w = s.w.world();
    auto* rebirth = w.CreateObject("Rebirth")->AddComponent<RebirthController>();
    rebirth->rebirthCount = 3;
    rebirth->winsForRebirth = 25;
    GameObject* pets = w.CreateObject("Pets", &s.playerObject());
    auto* cat = w.CreateObject("Cat", pets)->AddComponent<PetController>();
    cat->petName = "Cat";
    cat->petBought = true;
    GameObject* hiddenDog = w.CreateObject("Dog", pets);
    auto* dog = hiddenDog->AddComponent<PetController>();
    dog->petName = "Dog";
    dog->petEquiped = true;
    hiddenDog->SetActive(false);  // inactive pets are saved too
    s.save->petShop = w.CreateObject("Gacha")->AddComponent<PetSpawnShop>();
    s.save->petShop->freePetsReceived = 2;
    GameObject* parts = w.CreateObject("Parts");
    GameObject* hats = w.CreateObject("Hats", parts);
    // Cap stays shown and Crown is hidden. The outfit lists what is visible, so only Cap should be
    // saved.
    w.CreateObject("Cap", hats);
    w.CreateObject("Crown", hats)->SetActive(false);
    s.save->partsParent = parts;
    GameObject* jumps = w.CreateObject("JumpBonuses");
    // A hidden bonus is one already collected, so J1 is saved as true and J2, still visible, as
    // false.
    w.CreateObject("J1", jumps)->SetActive(false);
    w.CreateObject("J2", jumps);
    s.save->jumpBonusParent = jumps;
    w.CreateObject("Tutorial")->AddComponent<TutorialManager>()->totalProgress = 4;
    auto* audio = w.CreateObject("Audio")->AddComponent<AudioManager>();
    audio->SetMusicVolume(0.25f);
    audio->SetSFXVolume(0.0001f);
    auto* portal = w.CreateObject("Portal1")->AddComponent<PortalController>();
    portal->portalName = "North";
    portal->SetOpen(true);
    GameObject* closedAway = w.CreateObject("Portal2");
    closedAway->AddComponent<PortalController>()->portalName = "Hidden";
    closedAway->SetActive(false);  // only active portals are saved

    s.save->SaveGame();
    SaveDataWrapper r;
    std::string error;
    // Stops the test if the text can't be read, since the optional groups are dereferenced from
    // here on.
    ASSERT_TRUE(ParseSave(s.Text(kSaveFile), r, error)) << error;
    EXPECT_EQ(r.rebirthCount, 3);
    EXPECT_EQ(r.winsForRebirth, 25);
    // The fields are name, bought and equipped. Dog is equipped without being bought, which shows
    // that the flags are stored as they are and not derived from each other.
    EXPECT_EQ(*r.pets, (std::vector<PetSaveData>{{"Cat", true, false}, {"Dog", false, true}}));
    EXPECT_EQ(r.petShopData->freePetsReceived, 2);
    EXPECT_EQ(*r.playerOutfit, (std::vector<OutfitCategory>{{"Hats", {"Cap"}}}));
    EXPECT_EQ(*r.jumpBonuses, (std::vector<BonusData>{{"J1", true}, {"J2", false}}));
    // No parent was assigned for the height bonuses, and this gives an empty list rather than a
    // missing key.
    EXPECT_TRUE(r.heightBonuses->empty());
    EXPECT_EQ(r.tutorialData->currentTutorialIndex, 4);
    EXPECT_EQ(*r.audioSettings, (AudioSaveData{0.25f, 0.0001f}));
    EXPECT_EQ(*r.portals, (std::vector<PortalData>{{"North", true, false}}));
}

// The new text goes to a temporary file that is then renamed over the old one, so a failure before
// the rename can't damage the existing save.
TEST(FullSave, AFailedRenameKeepsTheOldFileAndReportsNothing) {
    test::SaveScene s;
    s.gm->Wins = 1;
    s.save->SaveGame();
    const std::string before = s.Text(kSaveFile);
    ASSERT_FALSE(before.empty());
    s.gm->Wins = 2;
    s.storage().FailNextWriteBeforeRename();
    s.save->SaveGame();
    EXPECT_EQ(s.Text(kSaveFile), before);
    // The one event comes from the first save; the failed one adds none.
    EXPECT_EQ(s.Events("save_complete").size(), 1u);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "[GameSaveManager] Ошибка при сохранении игры: "));
    // No temp file is left behind beside it.
    int files = 0;
    // Adds one for each entry other than preferences.json. The save file alone gives 1, and a
    // forgotten temporary file would make it 2.
    for (auto& e : std::filesystem::directory_iterator(s.w.dataDir())) files += e.path().filename() != "preferences.json";
    EXPECT_EQ(files, 1);
}

TEST(FullSave, TooLittleFreeSpaceSkipsTheSave) {
    test::SaveScene s;
    // No disk can have this much free, so the check fails on any machine.
    s.save->requiredFreeSpace = UINT64_MAX;
    s.save->SaveGame();
    EXPECT_FALSE(s.storage().Exists(kSaveFile));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "[GameSaveManager] Недостаточно места на диске для сохранения"));
    EXPECT_TRUE(s.Events("save_complete").empty());
}

// Without the game state a save would hold only defaults, and writing it would wipe the player's
// progress. SaveGame therefore leaves the file with its 5 wins alone.
TEST(FullSave, WithoutTheGameStateNothingIsWrittenOrReported) {
    test::SaveScene s;
    s.gm->Wins = 5;
    s.save->SaveGame();
    const std::string before = s.Text(kSaveFile);
    s.w->Destroy(&s.gm->gameObject());
    s.w.Step();
    s.save->SaveGame();
    EXPECT_EQ(s.Text(kSaveFile), before);
    EXPECT_EQ(s.Events("save_complete").size(), 1u);
}

// Saving looks at the old file before replacing it. This matters when no load has run and so
// nothing has set the broken file aside yet.
TEST(FullSave, AnUnreadableOldFileIsSetAsideRatherThanOverwritten) {
    test::SaveScene s;
    s.Write(kSaveFile, "{\"wins\":12,\"playerName\":");
    s.save->SaveGame();
    std::string aside;
    ASSERT_TRUE(s.storage().ReadText("gamesave.json.corrupt-1", aside));
    EXPECT_EQ(aside, "{\"wins\":12,\"playerName\":");
    SaveDataWrapper r;
    std::string error;
    EXPECT_TRUE(ParseSave(s.Text(kSaveFile), r, error)) << error;
    EXPECT_EQ(s.Events("save_complete").size(), 1u);
}

// On the writer thread: the save is serialised at once, written later, and reported
// (or its failure logged) when the outcome comes back to the main thread.
TEST(FullSave, OnTheWriterThreadTheOutcomeIsReportedWhenTheWriteEnds) {
    test::SaveScene s;
    // From here SaveGame returns before the file is written, so each check first needs the queue
    // to be emptied.
    s.storage().asyncWrites = true;
    s.gm->Wins = 7;
    s.save->SaveGame();
    s.gm->Wins = 8;  // after the hand-over: not in this save
    // Waits for the write and delivers its outcome, which is why the event can be counted straight
    // afterwards.
    s.storage().Flush();
    SaveDataWrapper r;
    std::string error;
    ASSERT_TRUE(ParseSave(s.Text(kSaveFile), r, error)) << error;
    EXPECT_EQ(r.wins, 7);
    EXPECT_EQ(s.Events("save_complete").size(), 1u);

    s.storage().FailNextWriteBeforeRename();
    s.save->SaveGame();
    s.w.Step();
    // Whether the write ends during the step or here, its failure has been reported by the time
    // the checks run.
    s.storage().Flush();
    EXPECT_EQ(s.Events("save_complete").size(), 1u);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "[GameSaveManager] Ошибка при сохранении игры: "));
    ASSERT_TRUE(ParseSave(s.Text(kSaveFile), r, error)) << error;
    EXPECT_EQ(r.wins, 7) << "the old file stays";

    s.save->SaveGame();
    // A pause must finish the queued writes, since a mobile system may end a paused app without
    // giving it another frame. The 2 counts the first save and this one; the failed save between
    // them added nothing.
    s.w->SendApplicationPause(true);
    EXPECT_EQ(s.storage().pendingWrites(), 0);
    EXPECT_EQ(s.Events("save_complete").size(), 2u);
}
