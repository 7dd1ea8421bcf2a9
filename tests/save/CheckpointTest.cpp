/*
 * Exercises the checkpoint half of GameSaveManager: merging a new checkpoint with the stored one,
 * loading it back, moving on to the next save point and clearing the file. A test typically puts
 * JSON text into the test storage, calls one manager method, then reads the file back or looks at
 * the player, the log and the reported events. The manager takes the rest of its input from the
 * scene, so the helpers add locations and save points only where a case needs them. Every table
 * case builds its own scene, so no file, log or kept state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/GameLevelsManager.h"
#include "platform/physics/BoxCollider.h"
#include "progression/WinController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSavePoint.h"
#include "save/SaveFormat.h"
#include "save/SaveScene.h"
#include "shop/StartShopManager.h"

using namespace sky;

namespace {
constexpr const char* kCheckpoint = GameSaveManager::kCheckpointFileName;

// Reads the file back through the game's own parser. A parse failure is recorded without ending
// the test, so the caller goes on to compare whatever the record holds by then.
SimpleCheckpointData ReadCheckpoint(test::SaveScene& s) {
    SimpleCheckpointData c;
    std::string error;
    EXPECT_TRUE(ParseCheckpoint(s.Text(kCheckpoint), c, error)) << error;
    return c;
}

// Adds a locations manager with one entry per flag. All entries share a name, so a test can tell
// them apart only by their place in the list.
GameLevelsManager* AddLevels(World& w, std::vector<bool> unlocked, int current) {
    auto* levels = w.CreateObject("Levels")->AddComponent<GameLevelsManager>();
    for (bool u : unlocked) {
        LevelMapData map;
        map.levelName = "Map";
        map.isUnlocked = u;
        levels->levelMaps.push_back(map);
    }
    levels->currentActiveMapIndex = current;
    return levels;
}

// The number in the name is what orders save points for LoadNextCheckpoint. The position only says
// where the player ends up.
GameSavePoint* AddSavePoint(World& w, const std::string& name, const Vec3& at) {
    GameObject* g = w.CreateObject(name);
    g->transform().SetPosition(at);
    return g->AddComponent<GameSavePoint>();
}
}  // namespace

TEST(CheckpointSave, MergesWithTheStoredCheckpoint) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::vector<bool>> levels;  // none: no locations manager
        int currentLevel;
        // The index passed to SaveCheckpoint, where -1 means that the caller gives none.
        int mapIndex;
        std::vector<bool> models;
        std::vector<bool> maps;
        int index;
    };
    // An index passed in wins over the one from the locations manager; without a manager the
    // file's index is used, and a negative one becomes -1. A longer stored map list is joined
    // entry by entry with the current one: stored [1,1,0,0] and current [1,0,1] give [1,1,1,0]. A
    // shorter one is dropped whole: stored [1,1] and current [1,0,0] give [1,0,0], so its second
    // unlock is lost.
    const Case cases[] = {
        {"fresh, no locations", std::nullopt, std::nullopt, 0, -1, {true, false}, {true, false, false}, -1},
        {"fresh, locations give list and index", std::nullopt, std::vector<bool>{true, true}, 1, -1, {true, false},
         {true, true}, 1},
        {"explicit index wins", std::nullopt, std::vector<bool>{true, false}, 1, 0, {true, false}, {true, false}, 0},
        {"stored models carried over", R"j({"unlockedCharacterModels":[true,true]})j", std::nullopt, 0, 2,
         {true, true}, {true, false, false}, 2},
        {"longer stored list keeps its unlocks", R"j({"unlockedMaps":[true,true,false,false]})j",
         std::vector<bool>{true, false, true}, 0, 0, {true, false}, {true, true, true, false}, 0},
        {"shorter stored list is replaced", R"j({"unlockedMaps":[true,true]})j", std::vector<bool>{true, false, false},
         0, 0, {true, false}, {true, false, false}, 0},
        {"unset index taken from the file", R"j({"currentActiveMapIndex":2})j", std::nullopt, 0, -1, {true, false},
         {true, false, false}, 2},
        {"stored negative index stays unset", R"j({"currentActiveMapIndex":-7})j", std::nullopt, 0, -1, {true, false},
         {true, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SaveScene s;
        // The locations and the stored file must be in place before SaveCheckpoint runs, since it
        // reads both to work out the merged record.
        if (c.levels) AddLevels(s.w.world(), *c.levels, c.currentLevel);
        if (c.stored) s.Write(kCheckpoint, *c.stored);
        s.save->SaveCheckpoint(Vec3(1, 2, 3), "SaveCube (4)", c.mapIndex);
        SimpleCheckpointData r = ReadCheckpoint(s);
        EXPECT_EQ(r.playerPosition, (PositionData{1, 2, 3}));
        EXPECT_EQ(r.saveCubeName, "SaveCube (4)");
        // These cases add no shop that could show a model, so the selection is 1.
        EXPECT_EQ(r.selectedCharacterModel, 1);
        EXPECT_EQ(r.unlockedCharacterModels, c.models);
        EXPECT_EQ(r.unlockedMaps, c.maps);
        EXPECT_EQ(r.currentActiveMapIndex, c.index);
        auto done = s.Events("save_complete");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(s.Param(done[0], "save_type"), "checkpoint");
        EXPECT_EQ(s.Param(done[0], "save_name"), "SaveCube (4)");
    }
}

TEST(CheckpointSave, AnUnreadableStoredCheckpointIsSetAsideAndFreshValuesAreWritten) {
    test::SaveScene s;
    // The JSON breaks off inside the array, so parsing fails and nothing can be carried over from
    // it.
    s.Write(kCheckpoint, R"j({"unlockedCharacterModels":[true,)j");
    s.save->SaveCheckpoint(Vec3(0), "", 1);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "[GameSaveManager] Ошибка при чтении существующих данных: "));
    EXPECT_EQ(ReadCheckpoint(s).unlockedCharacterModels, (std::vector<bool>{true, false}));
    std::string aside;
    ASSERT_TRUE(s.storage().ReadText("simplecheckpoint.json.corrupt-1", aside));
    // The damaged text is kept unchanged under the new name, while the checkpoint's own name gets
    // a readable file again.
    EXPECT_EQ(aside, R"j({"unlockedCharacterModels":[true,)j");
}

TEST(CheckpointSave, TheShownModelIsTheSelectedOne) {
    test::SaveScene s;
    auto* shop = s.w->CreateObject("StartShop")->AddComponent<StartShopManager>();
    shop->model1 = s.w->CreateObject("Model1", &s.playerObject());
    shop->model2 = s.w->CreateObject("Model2", &s.playerObject());
    // With model 1 hidden, model 2 is the one shown. The selection is read from the objects'
    // active state, as no number is passed in.
    shop->model1->SetActive(false);
    s.save->SaveCheckpoint(Vec3(0));
    EXPECT_EQ(ReadCheckpoint(s).selectedCharacterModel, 2);
}

TEST(CheckpointSave, NeedsTheGameStateAndItsPlayer) {
    test::SaveScene s;
    // The game state itself is still there and only its player is missing. That alone must stop
    // the save before a file is written.
    s.gm->playerController = nullptr;
    s.save->SaveCheckpoint(Vec3(0));
    EXPECT_FALSE(s.storage().Exists(kCheckpoint));
    EXPECT_TRUE(s.w.log().Contains(
        LogLevel::Error,
        "[GameSaveManager] Невозможно сохранить чекпоинт - GameManager или playerController не найдены!"));
}

TEST(CheckpointSave, AFailedWriteKeepsTheOldCheckpointAndReportsNothing) {
    test::SaveScene s;
    s.save->SaveCheckpoint(Vec3(1, 1, 1), "SaveCube (1)");
    const std::string before = s.Text(kCheckpoint);
    // Breaks the next write before the new file would be renamed over the old one, so the first
    // checkpoint must survive in full.
    s.storage().FailNextWriteBeforeRename();
    s.save->SaveCheckpoint(Vec3(2, 2, 2), "SaveCube (2)");
    EXPECT_EQ(s.Text(kCheckpoint), before);
    // The one event belongs to the first save; a failed write must not be reported as complete.
    EXPECT_EQ(s.Events("save_complete").size(), 1u);
}

TEST(CheckpointLoad, MovesThePlayerAppliesTheModelAndRestoresLocations) {
    struct Case {
        const char* name;
        int selected;
        const char* models;
        bool model2Shown;
    };
    // A selected model counts only if its entry in the unlock list exists and is true. Model 2
    // reads the second entry, so both [true,false] and the one-entry list [true] fall back to
    // model 1.
    const Case cases[] = {
        {"unlocked model 2", 2, "[true,true]", true},
        {"locked model 2 falls back to 1", 2, "[true,false]", false},
        {"list too short falls back to 1", 2, "[true]", false},
        {"model 1", 1, "[true,true]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SaveScene s;
        auto* shop = s.w->CreateObject("StartShop")->AddComponent<StartShopManager>();
        shop->model1 = s.w->CreateObject("Model1", &s.playerObject());
        shop->model2 = s.w->CreateObject("Model2", &s.playerObject());
        // Sets model 2 to the opposite of the expected result, so the check cannot pass unless the
        // load really switches it.
        shop->model2->SetActive(!c.model2Shown);
        auto* levels = AddLevels(s.w.world(), {true, false, false}, 0);
        // The stored locations unlock the second map and make it current, while the scene starts
        // with only the first unlocked and index 0. The checks below thus see a change made by the
        // load.
        s.Write(kCheckpoint, std::string(R"j({"playerPosition":{"x":4,"y":5,"z":6},"saveCubeName":"",)j") +
                                 R"j("selectedCharacterModel":)j" + std::to_string(c.selected) +
                                 R"j(,"unlockedCharacterModels":)j" + c.models +
                                 R"j(,"unlockedMaps":[true,true,false],"currentActiveMapIndex":1})j");
        s.save->LoadCheckpointPosition();
        EXPECT_EQ(s.playerObject().transform().position(), Vec3(4, 5, 6));
        EXPECT_EQ(shop->model2->activeSelf(), c.model2Shown);
        EXPECT_EQ(shop->model1->activeSelf(), !c.model2Shown);
        EXPECT_TRUE(levels->levelMaps[1].isUnlocked);
        EXPECT_EQ(levels->currentActiveMapIndex, 1);
        auto loaded = s.Events("load_complete");
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(s.Param(loaded[0], "load_type"), "checkpoint");
        // The record's cube name is empty, and the event then reports Unknown in its place.
        EXPECT_EQ(s.Param(loaded[0], "load_name"), "Unknown");
    }
}

TEST(CheckpointLoad, MissingEmptyOrPositionlessCheckpointsLeaveThePlayer) {
    test::SaveScene s;
    // All three attempts below share this scene, and the player must still be at this position
    // after the last one.
    s.playerObject().transform().SetPosition(Vec3(9, 9, 9));
    s.save->LoadCheckpointPosition();
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "[GameSaveManager] Файл чекпоинта не найден!"));

    // A record that has a name but no position does not count as a load: the player stays and no
    // event is sent.
    s.Write(kCheckpoint, R"j({"saveCubeName":"SaveCube (1)"})j");
    s.save->LoadCheckpointPosition();
    EXPECT_TRUE(s.Events("load_complete").empty());

    // The length is given explicitly because the first byte is zero; built from the pointer alone,
    // the string would be empty.
    s.Write(kCheckpoint, std::string("\x00\x01\x02", 3));
    EXPECT_NO_THROW(s.save->LoadCheckpointPosition());
    EXPECT_TRUE(s.storage().Exists("simplecheckpoint.json.corrupt-1"));
    // Setting the unreadable file aside also takes it out of the way, so the manager no longer
    // sees a checkpoint.
    EXPECT_FALSE(s.save->HasCheckpointFile());
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(9, 9, 9));
}

TEST(CheckpointLoad, WithoutTheDeathFlowLoadsDirectly) {
    test::SaveScene s;
    s.Write(kCheckpoint, R"j({"playerPosition":{"x":1,"y":2,"z":3},"saveCubeName":"SaveCube (7)"})j");
    s.save->LoadCheckpoint();
    // With no GameDeathController in the scene, LoadCheckpoint cannot go through the death flow.
    // It logs that and moves the player itself.
    EXPECT_TRUE(s.w.log().Contains("[GameSaveManager] GameDeathController не найден, используем прямую загрузку"));
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(s.Param(s.Events("load_complete").at(0), "load_name"), "SaveCube (7)");
}

TEST(NextCheckpoint, TakesTheNextHigherActiveSavePoint) {
    struct Case {
        const char* stored;
        const char* expected;  // empty: none
    };
    // From 3 the next point is 5, because nothing numbered 4 qualifies: one object is inactive,
    // one has its component disabled and one has a different name. From -3 the point -1 is passed
    // over and 3 is taken. Spaces and a plus sign inside the brackets are accepted, so ( +1 )
    // reads as 1 and also leads to 3. After 12 there is none.
    const Case cases[] = {
        {"SaveCube (4)", "SaveCube (5)"},
        {"SaveCube (3)", "SaveCube (5)"},
        {"SaveCube (12)", ""},
        {"SaveCube (-3)", "SaveCube (3)"},  // a negative save point is never the next one
        {"SaveCube ( +1 )", "SaveCube (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::SaveScene s;
        World& w = s.w.world();
        // The save points are created out of numeric order, so taking the first higher one found
        // would fail: from 4 that would be 12 instead of 5.
        AddSavePoint(w, "SaveCube (12)", Vec3(12, 0, 0));
        AddSavePoint(w, "SaveCube (5)", Vec3(5, 0, 0));
        AddSavePoint(w, "SaveCube (-1)", Vec3(-1, 0, 0));
        AddSavePoint(w, "SaveCube (3)", Vec3(3, 0, 0));
        AddSavePoint(w, "SaveCube (4)", Vec3(4, 0, 0))->gameObject().SetActive(false);
        AddSavePoint(w, "SaveCube (4)", Vec3(4, 1, 0))->SetEnabled(false);
        AddSavePoint(w, "Checkpoint (4)", Vec3(4, 2, 0));
        s.Write(kCheckpoint, std::string(R"j({"playerPosition":{"x":0,"y":0,"z":0},"saveCubeName":")j") + c.stored +
                                 R"j("})j");
        // No save point stands here, so finding the player at this spot later proves that nothing
        // moved them.
        s.playerObject().transform().SetPosition(Vec3(0, 0, 7));
        s.save->LoadNextCheckpoint();
        if (*c.expected) {
            // Each save point that can be chosen has its number as its x coordinate, so the
            // player's position tells which one was taken.
            int n = *GameSaveManager::SaveCubeNumber(c.expected);
            EXPECT_EQ(s.playerObject().transform().position(), Vec3(static_cast<float>(n), 0, 0));
            // The file now names the new save point, so another call would go on from there.
            EXPECT_EQ(ReadCheckpoint(s).saveCubeName, c.expected);
            EXPECT_TRUE(s.w.log().Contains(std::string("[GameSaveManager] Перемещение на чекпоинт: ") + c.expected));
        } else {
            EXPECT_EQ(s.playerObject().transform().position(), Vec3(0, 0, 7));
            EXPECT_TRUE(s.w.log().Contains(
                LogLevel::Warning, "[GameSaveManager] Не удалось найти следующий активный SaveCube после номера 12"));
        }
    }
}

TEST(NextCheckpoint, RefusesCheckpointsItCannotNumber) {
    struct Case {
        std::optional<std::string> file;
        const char* warning;
    };
    // The refusals come in stages: no file, no name, a name of the wrong shape, and a right shape
    // without a usable number. 99999999999 is made of digits only but does not fit an int, so it
    // is refused like a word.
    const Case cases[] = {
        {std::nullopt, "[GameSaveManager] Нет сохраненного чекпоинта для загрузки следующего!"},
        {R"j({"saveCubeName":""})j", "[GameSaveManager] В чекпоинте отсутствует имя SaveCube!"},
        {R"j({"saveCubeName":"Cube (4)"})j", "[GameSaveManager] Неверный формат имени SaveCube: Cube (4)"},
        {R"j({"saveCubeName":"SaveCube (4"})j", "[GameSaveManager] Неверный формат имени SaveCube: SaveCube (4"},
        {R"j({"saveCubeName":"SaveCube (four)"})j",
         "[GameSaveManager] Не удалось распознать номер в имени: SaveCube (four)"},
        {R"j({"saveCubeName":"SaveCube (99999999999)"})j",
         "[GameSaveManager] Не удалось распознать номер в имени: SaveCube (99999999999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        test::SaveScene s;
        // A higher save point is available in every case, so a refusal must come from the stored
        // name and not from having nowhere to go.
        AddSavePoint(s.w.world(), "SaveCube (100)", Vec3(1));
        if (c.file) s.Write(kCheckpoint, *c.file);
        s.save->LoadNextCheckpoint();
        EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(s.playerObject().transform().position(), Vec3(0));
    }
}

TEST(ClearCheckpoints, DeletesTheFileButTheNextCheckpointKeepsTheCharacterModels) {
    test::SaveScene s;
    s.Write(kCheckpoint,
            R"j({"playerPosition":{"x":1,"y":1,"z":1},"saveCubeName":"SaveCube (2)","selectedCharacterModel":2,)j"
            R"j("unlockedCharacterModels":[true,true],"unlockedMaps":[true,true,false],"currentActiveMapIndex":0})j");
    // Clearing deletes the file, but the manager must hold on to the character models in memory,
    // since the next save has no file left to take them from.
    s.save->ClearCheckpoints();
    EXPECT_FALSE(s.save->HasCheckpointFile());
    EXPECT_TRUE(s.w.log().Contains("[GameSaveManager] Чекпоинты успешно удалены"));

    // A change of location writes the next checkpoint right away.
    s.save->SaveCheckpoint(Vec3(-482.4f, 0.189f, -131.35f), "", 1);
    SimpleCheckpointData r = ReadCheckpoint(s);
    EXPECT_EQ(r.unlockedCharacterModels, (std::vector<bool>{true, true}));
    // This test adds no shop, and such a save would otherwise select model 1, so the 2 comes from
    // what was kept at clearing.
    EXPECT_EQ(r.selectedCharacterModel, 2);
    // Map unlocks are not kept: the cleared file had the second map open, and the new record
    // starts again from the fresh list.
    EXPECT_EQ(r.unlockedMaps, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(r.currentActiveMapIndex, 1);
    EXPECT_EQ(r.saveCubeName, "");
}

TEST(ClearCheckpoints, WithoutAFileDoesNothing) {
    test::SaveScene s;
    s.save->ClearCheckpoints();
    // With nothing to delete, the manager must not log at all, not even the success message.
    EXPECT_FALSE(s.w.log().Contains("[GameSaveManager]"));
}

TEST(SaveCubeNumber, ReadsOnlyTheSavePointForm) {
    EXPECT_EQ(GameSaveManager::SaveCubeNumber("SaveCube (17)"), 17);
    EXPECT_EQ(GameSaveManager::SaveCubeNumber("SaveCube (-2)"), -2);
    EXPECT_EQ(GameSaveManager::SaveCubeNumber("SaveCube ()"), std::nullopt);
    EXPECT_EQ(GameSaveManager::SaveCubeNumber("SaveCube (1x)"), std::nullopt);
    // One above the largest int, so there is no result rather than a wrapped number.
    EXPECT_EQ(GameSaveManager::SaveCubeNumber("SaveCube (2147483648)"), std::nullopt);
    // The smallest int is still accepted. It is written as a subtraction because 2147483648 does
    // not fit an int, so negating that literal would give a wider type.
    EXPECT_EQ(GameSaveManager::SaveCubeNumber("SaveCube (-2147483648)"), -2147483647 - 1);
}

// A checkpoint that would strand the player far away, drop them under the city or put
// them into a zone keeps them where they are; the rest of the record still applies.
TEST(CheckpointLoad, AStoredPositionOutsideTheCityOrInsideAZoneLeavesThePlayer) {
    struct Case {
        const char* name;
        const char* position;
    };
    // The first two positions lie outside the play area set below, at 1e30 and at -1000 under a
    // floor of -20. The other two are inside it but at the centre of a trigger box, so only the
    // check against zones can refuse them.
    const Case cases[] = {
        {"far away", R"({"x":1e30,"y":1,"z":1})"},
        {"under the city", R"({"x":0,"y":-1000,"z":0})"},
        {"in a win zone", R"({"x":40,"y":1,"z":0})"},
        {"in a load point", R"({"x":-40,"y":1,"z":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SaveScene s;
        // The limits are set per scene, and the loaded position is measured against them.
        s.save->playArea = Bounds::FromMinMax(Vec3(-500, -20, -500), Vec3(500, 3000, 500));
        GameObject* zone = s.w->CreateObject("WinZone");
        zone->transform().SetPosition(Vec3(40, 1, 0));
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(4);
        zone->AddComponent<WinController>();
        GameObject* load = s.w->CreateObject("LoadPoint");
        load->transform().SetPosition(Vec3(-40, 1, 0));
        auto* loadBox = load->AddComponent<BoxCollider>();
        loadBox->isTrigger = true;
        loadBox->size = Vec3(4);
        load->AddComponent<GameLoadPoint>();
        s.w.Step();
        auto* levels = AddLevels(s.w.world(), {true, false}, 0);
        // None of the stored positions equals this one, so finding the player here afterwards
        // means the stored position was not applied.
        s.playerObject().transform().SetPosition(Vec3(1, 2, 3));
        s.Write(kCheckpoint, std::string(R"({"playerPosition":)") + c.position +
                                 R"(,"unlockedMaps":[true,true],"currentActiveMapIndex":1})");
        s.save->LoadCheckpointPosition();
        EXPECT_EQ(s.playerObject().transform().position(), Vec3(1, 2, 3));
        EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "playerPosition"));
        EXPECT_TRUE(levels->levelMaps[1].isUnlocked);
        // Unlike a record with no position, one whose position is refused still counts as a load:
        // the locations are applied and the event is sent once.
        EXPECT_EQ(s.Events("load_complete").size(), 1u);
    }
}

TEST(CheckpointLoad, AStoredPositionInTheOpenIsApplied) {
    test::SaveScene s;
    s.save->playArea = Bounds::FromMinMax(Vec3(-500, -20, -500), Vec3(500, 3000, 500));
    // One unit inside the limit on every axis: 499 of 500, 2999 of 3000 and -499 of -500. Valid
    // positions close to the edge must be applied unchanged, not refused or pulled inwards.
    s.Write(kCheckpoint, R"({"playerPosition":{"x":499,"y":2999,"z":-499}})");
    s.save->LoadCheckpointPosition();
    EXPECT_EQ(s.playerObject().transform().position(), Vec3(499, 2999, -499));
}
