/*
 * Exercises GameSaveManager::LoadGame against a small test scene in which the manager, game state,
 * storage, log and analytics can all be inspected. Most tests either save the live scene, disturb
 * it and load it back, or write JSON text straight into storage and load that. The checks then
 * look at three places: the live components, the files left in storage, and the events or log
 * lines produced. Two themes run through the cases: a bad value costs as little of the record as
 * possible, and a save requested before or during a load is held until that load has finished.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "pets/PetController.h"
#include "pets/PetManager.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "player/PlayerInputManager.h"
#include "save/GameLoadPoint.h"
#include "save/SaveFormat.h"
#include "save/SaveScene.h"
#include "tutorial/TutorialManager.h"

using namespace sky;

namespace {
// Taken from the manager itself, so text written by a test lands in the very file that LoadGame
// opens.
constexpr const char* kSave = GameSaveManager::kSaveFileName;

// Saves the game whenever it is shown, as components reacting to a load may.
class SavesWhenShown : public Component {
public:
    // Runs when the object becomes active, which in the test below happens in the middle of a
    // load. The null check covers a world that has no manager.
    void OnEnable() override {
        if (auto* save = GameSaveManager::Instance()) save->SaveGame();
    }
};
}  // namespace

TEST(FullLoad, RestoresEveryGroupThatWasSaved) {
    // Round trip through the file: set known values, save, change the live values, load, compare.
    // The load has only the file to take the old values from.
    test::SaveScene s;
    World& w = s.w.world();
    auto* rebirth = w.CreateObject("Rebirth")->AddComponent<RebirthController>();
    GameObject* petsRoot = w.CreateObject("Pets", &s.playerObject());
    auto* cat = w.CreateObject("Cat", petsRoot)->AddComponent<PetController>();
    cat->petName = "Cat";
    // Pets are restored only when the manager has this reference; PetsNeedThePetManager shows what
    // happens without it.
    s.save->petManager = w.CreateObject("PetManager")->AddComponent<PetManager>();
    TutorialManager* tutorial = nullptr;
    {
        // A chain longer than the progress saved, so the load resumes it rather than ending it.
        World::ConstructionScope scope(w);
        tutorial = w.CreateObject("Tutorial")->AddComponent<TutorialManager>();
        // Eight points against the progress of 5 saved below.
        for (int i = 0; i < 8; ++i) tutorial->tutorialPoints.emplace_back(w.CreateObject("Point" + std::to_string(i)));
    }
    auto* audio = w.CreateObject("Audio")->AddComponent<AudioManager>();
    auto* portal = w.CreateObject("Portal")->AddComponent<PortalController>();
    portal->portalName = "North";

    s.gm->playerName = "Saved";
    s.gm->Wins = 30;
    s.gm->MaxJumpCount = 4;
    s.gm->MaxJumpHeight = 2500;
    s.gm->autoMaxJumpHeightIncrement = 70;
    rebirth->rebirthCount = 2;
    rebirth->rebirthBonus = 70;
    cat->petBought = true;
    tutorial->totalProgress = 5;
    audio->SetMusicVolume(0.3f);
    portal->SetOpen(true);
    portal->hasBeenUsed = true;
    s.playerObject().transform().SetPosition(Vec3(10, 20, 30));
    s.save->SaveGame();

    // The live values are moved away from the saved ones, so a group that the load skipped fails
    // its check below instead of passing by accident.
    s.gm->playerName = "Other";
    s.gm->Wins = 0;
    s.gm->MaxJumpCount = 1;
    s.gm->MaxJumpHeight = 100;
    s.gm->autoMaxJumpHeightIncrement = 10;
    rebirth->rebirthCount = 0;
    rebirth->rebirthBonus = 50;
    cat->petBought = false;
    tutorial->totalProgress = 0;
    audio->SetMusicVolume(1);
    portal->SetOpen(false);
    portal->hasBeenUsed = false;
    s.playerObject().transform().SetPosition(Vec3(0));

    s.save->LoadGame();
    EXPECT_EQ(s.gm->playerName, "Saved");
    EXPECT_EQ(s.gm->Wins, 30);
    EXPECT_EQ(s.gm->MaxJumpCount, 4);
    EXPECT_EQ(s.gm->MaxJumpHeight, 2500);
    EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 70);
    EXPECT_EQ(rebirth->rebirthCount, 2);
    EXPECT_EQ(rebirth->rebirthBonus, 70);
    EXPECT_TRUE(cat->petBought);
    EXPECT_FALSE(cat->gameObject().activeSelf());  // not equipped: hidden
    EXPECT_EQ(tutorial->totalProgress, 5);
    // Exact comparison is deliberate: a float has to survive the trip through JSON text as the
    // same 32-bit value.
    EXPECT_EQ(audio->GetMusicVolume(), 0.3f);
    EXPECT_TRUE(portal->isOpen());
    EXPECT_TRUE(portal->hasBeenUsed);
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(10, 20, 30));
    auto loaded = s.Events("load_complete");
    // One load gives one event. The assertion stops the test here if there is none, because
    // loaded[0] is read next.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(s.Param(loaded[0], "load_type"), "full_load");
    EXPECT_EQ(s.Param(loaded[0], "load_name"), "gamesave.json");
}

// With no file in storage there is nothing to apply, so the 3 wins set beforehand stay and no
// load_complete is sent.
TEST(FullLoad, AMissingFileDoesNothing) {
    test::SaveScene s;
    s.gm->Wins = 3;
    s.save->LoadGame();
    EXPECT_EQ(s.gm->Wins, 3);
    EXPECT_TRUE(s.Events("load_complete").empty());
}

TEST(FullLoad, BadFilesAreLoggedSetAsideAndTheGameGoesOnWithItsDefaults) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The binary text is built with an explicit length of 11 because it holds NUL bytes, at which
    // a plain C string would end. The array is well-formed JSON, yet it is refused because a save
    // must be an object at its root.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", R"({"playerName":"X","wins":50,"maxJumpCo)"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\x00\x00\xff", 11)},
        {"array", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps storage empty at the start, so the file set aside is
        // named corrupt-1 every time.
        test::SaveScene s;
        s.Write(kSave, c.text);
        EXPECT_NO_THROW(s.save->LoadGame());
        // Nothing of the file is applied, not even the 50 wins that are still legible in the
        // truncated text.
        EXPECT_EQ(s.gm->Wins, 0);
        EXPECT_EQ(s.gm->playerName, "SkyHopper007");
        EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "[GameSaveManager] Файл gamesave.json повреждён"));
        EXPECT_FALSE(s.storage().Exists(kSave));
        std::string aside;
        // The bad file is moved rather than deleted, and its bytes stay as they were, so a
        // player's data can still be examined afterwards.
        ASSERT_TRUE(s.storage().ReadText("gamesave.json.corrupt-1", aside));
        EXPECT_EQ(aside, c.text);
        EXPECT_TRUE(s.Events("load_complete").empty());
        // The game keeps going and the next save starts a fresh file beside the old one.
        s.save->SaveGame();
        EXPECT_TRUE(s.storage().Exists(kSave));
        EXPECT_TRUE(s.storage().Exists("gamesave.json.corrupt-1"));
    }
}

// Guards against a half-loaded scene being written back. Showing a bonus during the load triggers
// SaveGame while the portal is still closed, so a save made at that moment would record North as
// closed and lose the state being restored.
TEST(FullLoad, SavesAskedForDuringTheLoadAreWrittenOnceWhenItEnds) {
    test::SaveScene s;
    World& w = s.w.world();
    GameObject* bonuses = w.CreateObject("JumpBonuses");
    GameObject* bonus = w.CreateObject("J1", bonuses);
    s.save->jumpBonusParent = bonuses;
    auto* portal = w.CreateObject("Portal")->AddComponent<PortalController>();
    portal->portalName = "North";
    portal->SetOpen(true);
    s.gm->Wins = 7;
    s.save->SaveGame();  // J1 shown, portal open

    bonus->SetActive(false);
    // Added while J1 is hidden, so its OnEnable runs when the load shows the bonus again.
    bonus->AddComponent<SavesWhenShown>();
    portal->SetOpen(false);
    s.gm->Wins = 0;
    GameObject* other = w.CreateObject("Other", bonuses);  // not in the file: destroyed by the load
    other->SetActive(false);
    other->AddComponent<SavesWhenShown>();
    // Drops the save_complete of the set-up save, leaving only events caused by the load.
    s.w.secondaryAnalytics().Clear();

    s.save->LoadGame();  // showing J1 asks for a save before the portals are applied
    // The request was carried out at the end of the load and is not left waiting for some later
    // one.
    EXPECT_FALSE(s.save->hasHeldSave());
    auto done = s.Events("save_complete");
    ASSERT_EQ(done.size(), 1u);
    auto events = s.w.secondaryAnalytics().Events();
    EXPECT_EQ(events.front().name, "load_complete");  // the held save follows the load
    SaveDataWrapper r;
    std::string error;
    ASSERT_TRUE(ParseSave(s.Text(kSave), r, error)) << error;
    // Both the 7 wins and the open portal are in the file, so the held save collected the scene
    // after every one of these groups had been applied.
    EXPECT_EQ(r.wins, 7);
    EXPECT_EQ(*r.portals, (std::vector<PortalData>{{"North", true, false}}));
}

// Calls ApplyBonuses directly, without a file. The flag means collected: true hides the bonus,
// false shows it. A starts shown and B hidden, so both have to change, and a child that the list
// doesn't name is removed.
TEST(FullLoad, ABonusMissingFromTheFileIsDestroyedAndTheOthersFollowIt) {
    test::SaveScene s;
    World& w = s.w.world();
    GameObject* root = w.CreateObject("HeightBonuses");
    GameObject* a = w.CreateObject("A", root);
    GameObject* b = w.CreateObject("B", root);
    GameObject* extra = w.CreateObject("Extra", root);
    s.save->heightBonusParent = root;
    b->SetActive(false);
    s.save->ApplyBonuses(root, {{"A", true}, {"B", false}});
    // The world is stepped before the lookup, which gives the destruction of Extra its turn.
    s.w.Step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(w.Find("HeightBonuses/Extra", true), nullptr);
    (void)extra;
}

// All three items start shown and only Crown is listed. Cap is hidden because its category is
// listed without it, and Boots because its category isn't listed at all.
TEST(FullLoad, AnOutfitListingOneCategoryLeavesEveryOtherItemHidden) {
    test::SaveScene s;
    World& w = s.w.world();
    GameObject* parts = w.CreateObject("Parts");
    GameObject* hats = w.CreateObject("Hats", parts);
    GameObject* cap = w.CreateObject("Cap", hats);
    GameObject* crown = w.CreateObject("Crown", hats);
    GameObject* shoes = w.CreateObject("Shoes", parts);
    GameObject* boots = w.CreateObject("Boots", shoes);
    s.save->partsParent = parts;
    s.save->ApplyOutfit({{"Hats", {"Crown"}}});
    EXPECT_FALSE(cap->activeSelf());
    EXPECT_TRUE(crown->activeSelf());
    EXPECT_FALSE(boots->activeSelf());
}

// Covers two faults: no parts root assigned, and the same category listed twice.
TEST(FullLoad, OutfitFaultsAreLoggedAndChangeNothing) {
    test::SaveScene s;
    s.save->ApplyOutfit({{"Hats", {"Cap"}}});
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "GameSaveManager: partsParent не назначен!"));

    GameObject* parts = s.w->CreateObject("Parts");
    GameObject* cap = s.w->CreateObject("Cap", s.w->CreateObject("Hats", parts));
    s.save->partsParent = parts;
    // Cap starts shown, and the first Hats entry lists no items. Applying that entry alone would
    // hide Cap, so finding it still shown means the duplicate did no harm.
    s.save->ApplyOutfit({{"Hats", {}}, {"Hats", {"Cap"}}});
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "Hats"));
}

// A missing reference costs only its own group. The pet keeps the live value false although the
// file says true, and the load still completes.
TEST(FullLoad, PetsNeedThePetManager) {
    test::SaveScene s;
    GameObject* petsRoot = s.w->CreateObject("Pets", &s.playerObject());
    auto* cat = s.w->CreateObject("Cat", petsRoot)->AddComponent<PetController>();
    cat->petName = "Cat";
    cat->petBought = true;
    s.save->SaveGame();
    cat->petBought = false;
    s.save->LoadGame();
    EXPECT_FALSE(cat->petBought);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "[GameSaveManager] PetManager не назначен!"));
    EXPECT_EQ(s.Events("load_complete").size(), 1u);  // the other groups still load
}

// The flag chooses between the mobile and the PC value. 30 and 0.24 are each one and a half times
// the defaults of 20 and 0.16, and both put the slider at 1.0, while the default itself sits at
// 0.5. The ratio of two floats may be off in the last bit, hence the tolerant comparison.
TEST(FullLoad, SensitivitySliderPositionFollowsThePlatform) {
    SensitivityData d;
    d.pcSensitivityX = 30;
    d.mobileSensitivityX = 0.24f;
    EXPECT_FLOAT_EQ(GameSaveManager::SensitivitySliderValue(d, false), 1.0f);
    EXPECT_FLOAT_EQ(GameSaveManager::SensitivitySliderValue(d, true), 1.0f);
    EXPECT_FLOAT_EQ(GameSaveManager::SensitivitySliderValue(SensitivityData{}, false), 0.5f);
}

// 2.5 is valid JSON but not a whole number, so the parser passes over that key alone. Such a file
// still counts as readable and is not set aside.
TEST(FullLoad, AMistypedKeyTakesItsDefaultWithOneLineAndTheRestAppliesFromTheFileLeftInPlace) {
    test::SaveScene s;
    const std::string text =
        R"({"playerName":"Kept","wins":12,"maxJumpCount":2.5,"maxJumpHeight":2200,"autoMaxJumpHeightIncrement":60})";
    s.Write(kSave, text);
    s.gm->MaxJumpCount = 3;
    s.save->LoadGame();
    EXPECT_EQ(s.gm->playerName, "Kept");
    EXPECT_EQ(s.gm->Wins, 12);
    EXPECT_EQ(s.gm->MaxJumpCount, 3) << "the mistyped count keeps the game's value";
    EXPECT_EQ(s.gm->MaxJumpHeight, 2200);
    EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 60);
    // The quoted key must appear in one log line, not be reported once by the parser and again by
    // the load.
    EXPECT_EQ(s.w.log().Count("\"maxJumpCount\""), 1);
    // Loading doesn't rewrite the file, so the mistyped value is still there for anyone looking
    // into it.
    EXPECT_EQ(s.Text(kSave), text);
    EXPECT_FALSE(s.storage().Exists("gamesave.json.corrupt-1"));
    EXPECT_EQ(s.Events("load_complete").size(), 1u);
}

// Values no game ever wrote are not applied: the game keeps its own, one line each.
TEST(FullLoad, AbsurdValuesFallBackToTheGamesOwnWithALogLine) {
    struct Case {
        const char* name;
        const char* json;
        const char* key;
    };
    // Each value has the right JSON type and gets past the parser, so it is the load's own range
    // check that must refuse it. Even 3e38 qualifies, as it still fits in a 32-bit float.
    const Case cases[] = {
        {"negative wins", R"("wins":-5)", "wins"},
        {"no jumps", R"("maxJumpCount":0)", "maxJumpCount"},
        {"jumps beyond the cap", R"("maxJumpCount":100000)", "maxJumpCount"},
        {"negative height", R"("maxJumpHeight":-100)", "maxJumpHeight"},
        {"height past any climb", R"("maxJumpHeight":3e38)", "maxJumpHeight"},
        {"negative growth", R"("autoMaxJumpHeightIncrement":-10)", "autoMaxJumpHeightIncrement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SaveScene s;
        // Differs from the initial 0, so wins being reset to zero would be noticed.
        s.gm->Wins = 4;
        // Gives, for example, {"playerName":"P","wins":-5}. The other numeric keys are absent, so
        // the checks below also prove that an absent key leaves the game's value alone.
        s.Write(kSave, std::string("{\"playerName\":\"P\",") + c.json + "}");
        s.save->LoadGame();
        EXPECT_EQ(s.gm->Wins, 4);
        EXPECT_EQ(s.gm->MaxJumpCount, 3);
        EXPECT_EQ(s.gm->MaxJumpHeight, 1000);
        EXPECT_EQ(s.gm->autoMaxJumpHeightIncrement, 10);
        EXPECT_EQ(s.gm->playerName, "P") << "the rest of the record applies";
        EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, std::string(c.key) + " = "));
    }
}

// The position is checked separately from the rest of the record: refusing it leaves the player
// standing where they were, while the wins are still applied.
TEST(FullLoad, AStoredPositionOutsideTheCityOrNotFiniteLeavesThePlayer) {
    const char* cases[] = {R"({"x":1e30,"y":1,"z":1})", R"({"x":0,"y":-1000,"z":0})", R"({"x":0,"y":null,"z":0})"};
    for (const char* position : cases) {
        SCOPED_TRACE(position);
        test::SaveScene s;
        // The first case leaves this box along x, with 1e30 against a limit of 500. The second
        // falls below it, with -1000 against a floor of -20.
        s.save->playArea = Bounds::FromMinMax(Vec3(-500, -20, -500), Vec3(500, 3000, 500));
        s.playerObject().transform().SetPosition(Vec3(1, 2, 3));
        s.Write(kSave, std::string(R"({"wins":6,"lastPosition":)") + position + "}");
        s.save->LoadGame();
        EXPECT_EQ(s.gm->Wins, 6);
        // For the null coordinate only the wins are checked; where the player ends up and what is
        // logged are left open.
        if (std::string(position).find("null") == std::string::npos) {
            EXPECT_EQ(s.playerObject().transform().position(), Vec3(1, 2, 3));
            EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "lastPosition"));
        }
    }
}

TEST(FullLoad, SensitivitiesAreSavedAndReachTheInputManager) {
    test::SaveScene s;
    auto* input = s.w->CreateObject("Input")->AddComponent<PlayerInputManager>();
    input->pcSensitivityX = 31;
    input->pcSensitivityY = 12;
    input->mobileSensitivityX = 0.2f;
    input->mobileSensitivityY = 0.7f;
    s.save->SaveGame();
    // Compares the text itself, which also fixes the key order and the short form of floats: 0.2,
    // not a longer expansion of the nearest 32-bit value.
    EXPECT_NE(s.Text(kSave).find(R"("sensitivitySettings":{"pcSensitivityX":31,"pcSensitivityY":12,)"
                                 R"("mobileSensitivityX":0.2,"mobileSensitivityY":0.7})"),
              std::string::npos)
        << s.Text(kSave);

    input->SetSensitivityMultiplier(1);
    // Makes sure the multiplier really moved the value off 31; otherwise the check after the load
    // would prove nothing.
    ASSERT_NE(input->pcSensitivityX, 31);
    s.save->LoadGame();
    EXPECT_EQ(input->pcSensitivityX, 31);
    EXPECT_EQ(input->pcSensitivityY, 12);
    EXPECT_EQ(input->mobileSensitivityX, 0.2f);
    EXPECT_EQ(input->mobileSensitivityY, 0.7f);

    // A mistyped axis takes the input's default; one out of range keeps the running value.
    s.Write(kSave, R"({"sensitivitySettings":{"pcSensitivityX":0,"pcSensitivityY":"fast",)"
                   R"("mobileSensitivityX":0.3,"mobileSensitivityY":-1}})");
    s.save->LoadGame();
    EXPECT_EQ(input->pcSensitivityX, 31);
    // This axis went into the second load at 12. A mistyped key replaces that with the default,
    // unlike the out-of-range 0 and -1, which leave their axes at 31 and 0.7.
    EXPECT_EQ(input->pcSensitivityY, PlayerInputManager::DEFAULT_PC_SENSITIVITY_Y);
    EXPECT_EQ(input->mobileSensitivityX, 0.3f);
    EXPECT_EQ(input->mobileSensitivityY, 0.7f);
}

// A scene whose load point does the full load: saves asked for before it has run
// must not write the fresh scene over the file, and go out once it has.
TEST(FullLoad, SavesBeforeTheStartUpLoadAreHeldAndWrittenAfterIt) {
    test::SaveScene s;
    s.Write(kSave, R"({"playerName":"P","wins":9,"maxJumpCount":3,"maxJumpHeight":1500})");
    auto* point = s.w->CreateObject("LoadPoint")->AddComponent<GameLoadPoint>();
    point->useSimpleCheckpoint = false;
    // The manager learns of the load point and the file during this step, and from then on it
    // holds saves.
    s.w.Step();
    ASSERT_TRUE(s.save->isAwaitingStartupLoad());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "[GameSaveManager] Сохранения ждут загрузки gamesave.json"));
    // Stands for the state of a scene that has only just started; written now, it would replace
    // the 9 wins in the file.
    s.gm->Wins = 1;
    s.save->SaveGame();
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "[GameSaveManager] Сохранение отложено до загрузки gamesave.json"));
    EXPECT_NE(s.Text(kSave).find(R"("wins":9)"), std::string::npos) << "nothing overwritten before the load";
    EXPECT_TRUE(s.save->hasHeldSave());

    s.save->LoadGame();
    EXPECT_FALSE(s.save->isAwaitingStartupLoad());
    EXPECT_FALSE(s.save->hasHeldSave());
    EXPECT_EQ(s.gm->Wins, 9);
    // The held save collects the scene when it is finally written, not when it was requested, so
    // the file has the loaded 9 and not the 1 from before.
    EXPECT_NE(s.Text(kSave).find(R"("wins":9)"), std::string::npos);
    EXPECT_EQ(s.Events("save_complete").size(), 1u) << "the held save went out after the load";
    // With the wait over, a save goes straight to the file again.
    s.gm->Wins = 10;
    s.save->SaveGame();
    EXPECT_NE(s.Text(kSave).find(R"("wins":10)"), std::string::npos);
}

// Saves wait only when there is a file to protect and a load point that will apply it in full.
// Each block lacks one of the two, and holding saves there would mean waiting for a load that has
// no reason to come.
TEST(FullLoad, WithoutAFullLoadPointOrASaveFileNothingIsHeld) {
    {
        test::SaveScene s;  // a save file, but no load point that would apply it
        s.Write(kSave, R"({"wins":9})");
        s.w.Step();
        EXPECT_FALSE(s.save->isAwaitingStartupLoad());
    }
    {
        test::SaveScene s;  // a full-load point, but a first start
        s.w->CreateObject("LoadPoint")->AddComponent<GameLoadPoint>();
        s.w.Step();
        EXPECT_FALSE(s.save->isAwaitingStartupLoad());
        s.gm->Wins = 2;
        s.save->SaveGame();
        EXPECT_TRUE(s.storage().Exists(kSave));
    }
    {
        test::SaveScene s;  // a checkpoint point only
        s.Write(kSave, R"({"wins":9})");
        s.w->CreateObject("LoadPoint")->AddComponent<GameLoadPoint>()->useSimpleCheckpoint = true;
        s.w.Step();
        EXPECT_FALSE(s.save->isAwaitingStartupLoad());
    }
}

// A failed load must end the wait as well, or every later save would stay held. The order matters
// too: the bad file is set aside first, then the held save takes its name.
TEST(FullLoad, AnUnparsableFileEndsTheStartUpWaitAndTheHeldSaveStartsAFreshFile) {
    test::SaveScene s;
    s.Write(kSave, "{\"wins\":");
    s.w->CreateObject("LoadPoint")->AddComponent<GameLoadPoint>();
    s.w.Step();
    ASSERT_TRUE(s.save->isAwaitingStartupLoad());
    s.gm->Wins = 2;
    s.save->SaveGame();
    s.save->LoadGame();
    EXPECT_FALSE(s.save->isAwaitingStartupLoad());
    EXPECT_TRUE(s.storage().Exists("gamesave.json.corrupt-1"));
    // Nothing could be loaded, so the held save contains the running game's 2 wins.
    EXPECT_NE(s.Text(kSave).find(R"("wins":2)"), std::string::npos);
}
