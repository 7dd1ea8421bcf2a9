/*
 * Tests the conversion between save records and JSON text on its own, with no scene or storage.
 * One record and its exact text serve as the reference in both directions, and floats are checked
 * bit for bit. The rest covers how tolerant the parsers are: text that isn't a JSON object is
 * refused as a whole and leaves the caller's record untouched, while a bad key inside a readable
 * object costs only that key and adds a note.
 */
#include "save/SaveFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace sky;

namespace {
// The record behind kKnownText; change one and the other must follow. It deliberately includes
// quotes inside a name, non-Latin letters, empty lists at two levels and floats with no exact
// binary form.
SaveDataWrapper KnownRecord() {
    SaveDataWrapper s;
    s.playerName = "Прыгун \"007\"";
    s.wins = 42;
    s.maxJumpCount = 5;
    s.maxJumpHeight = 1234.5f;
    s.autoMaxJumpHeightIncrement = 60;
    s.rebirthCount = 2;
    s.winsForRebirth = 20;
    s.winsIncrementStep = 5;
    s.rebirthBonus = 70;
    s.rebirthBonusIncrement = 10;
    s.lastPosition = PositionData{1.5f, -2.25f, 0.1f};
    s.pets = std::vector<PetSaveData>{{"Cat", true, false}, {"Dog", true, true}};
    s.petShopData = PetShopData{1};
    s.playerOutfit = std::vector<OutfitCategory>{{"Hats", {"Cap"}}, {"Shoes", {}}};
    s.jumpBonuses = std::vector<BonusData>{{"JumpBonus (1)", true}};
    // Set but empty, which is written as []. An unset optional would be a different record when
    // compared.
    s.heightBonuses = std::vector<BonusData>{};
    s.tutorialData = TutorialData{3};
    s.audioSettings = AudioSaveData{0.5f, 0.0001f};
    s.sensitivitySettings = SensitivityData{};
    s.portals = std::vector<PortalData>{{"Portal A", true, false}};
    return s;
}

// The j delimiter is needed because a name ending in a bracket, as in "JumpBonus (1)", contains
// the very characters that close a plain raw string.
const char* kKnownText =
    R"j({"playerName":"Прыгун \"007\"","wins":42,"maxJumpCount":5,"maxJumpHeight":1234.5,)j"
    R"j("autoMaxJumpHeightIncrement":60,"rebirthCount":2,"winsForRebirth":20,"winsIncrementStep":5,)j"
    R"j("rebirthBonus":70,"rebirthBonusIncrement":10,"lastPosition":{"x":1.5,"y":-2.25,"z":0.1},)j"
    R"j("pets":[{"name":"Cat","bought":true,"equipped":false},{"name":"Dog","bought":true,"equipped":true}],)j"
    R"j("petShopData":{"freePetsReceived":1},)j"
    R"j("playerOutfit":[{"categoryName":"Hats","activeItems":["Cap"]},{"categoryName":"Shoes","activeItems":[]}],)j"
    R"j("jumpBonuses":[{"bonusName":"JumpBonus (1)","isCollected":true}],"heightBonuses":[],)j"
    R"j("tutorialData":{"currentTutorialIndex":3},"audioSettings":{"musicVolume":0.5,"sfxVolume":0.0001},)j"
    R"j("sensitivitySettings":{"pcSensitivityX":20,"pcSensitivityY":10,"mobileSensitivityX":0.16,)j"
    R"j("mobileSensitivityY":0.5},"portals":[{"portalName":"Portal A","isOpen":true,"hasBeenUsed":false}]})j";
}  // namespace

TEST(SaveFormat, FullSaveIsCompactUtf8WithKeysInRecordOrder) {
    EXPECT_EQ(SerializeSave(KnownRecord()), kKnownText);
}

TEST(SaveFormat, FullSaveReadsBackToTheSameRecord) {
    SaveDataWrapper back;
    std::string error;
    ASSERT_TRUE(ParseSave(kKnownText, back, error)) << error;
    // Compares the whole record, so a field that is written but never read back would fail here.
    EXPECT_EQ(back, KnownRecord());
}

TEST(SaveFormat, CheckpointIsCompactWithKeysInRecordOrder) {
    SimpleCheckpointData c;
    c.playerPosition = PositionData{-482.4f, 0.189f, -131.35f};
    c.saveCubeName = "SaveCube (12)";
    c.selectedCharacterModel = 2;
    c.unlockedCharacterModels = std::vector<bool>{true, true};
    c.unlockedMaps = std::vector<bool>{true, false, false};
    c.currentActiveMapIndex = 0;
    const std::string text =
        R"j({"playerPosition":{"x":-482.4,"y":0.189,"z":-131.35},"saveCubeName":"SaveCube (12)",)j"
        R"j("selectedCharacterModel":2,"unlockedCharacterModels":[true,true],"unlockedMaps":[true,false,false],)j"
        R"j("currentActiveMapIndex":0})j";
    EXPECT_EQ(SerializeCheckpoint(c), text);
    SimpleCheckpointData back;
    std::string error;
    ASSERT_TRUE(ParseCheckpoint(text, back, error)) << error;
    EXPECT_EQ(back, c);
}

TEST(SaveFormat, FloatsComeBackAsTheSame32BitValue) {
    // Chosen from the edges of the type: the smallest denormal, the smallest normal and the
    // largest values, negative zero, and 16777216, which is 2 to the 24th, beyond which not every
    // whole number fits. 123456789 is itself rounded to the nearest float before it is written.
    const float values[] = {0.1f, 1e-45f, FLT_MIN, FLT_MAX, -FLT_MAX, 16777216.0f, 1234.5678f,
                            1e-4f, 3.0e38f, -0.0f, 7.038531e-26f, 123456789.0f};
    for (float v : values) {
        SaveDataWrapper s;
        s.maxJumpHeight = v;
        std::string text = SerializeSave(s);
        SaveDataWrapper back;
        std::string error;
        ASSERT_TRUE(ParseSave(text, back, error)) << text << ": " << error;
        EXPECT_EQ(std::memcmp(&back.maxJumpHeight, &v, sizeof v), 0) << text;  // bit for bit, sign of zero too
    }
}

TEST(SaveFormat, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    SaveDataWrapper s;
    std::string error;
    // An unknown key is skipped along with everything nested in it, and a null group counts as
    // missing.
    ASSERT_TRUE(ParseSave(R"({"wins":7,"future":{"x":[1,2]},"pets":null})", s, error)) << error;
    EXPECT_EQ(s.wins, 7);
    EXPECT_EQ(s.maxJumpCount, 0);
    EXPECT_FALSE(s.pets.has_value());
    EXPECT_FALSE(s.lastPosition.has_value());
    EXPECT_FALSE(s.portals.has_value());

    SimpleCheckpointData c;
    ASSERT_TRUE(ParseCheckpoint(R"({"playerPosition":{"x":1}})", c, error)) << error;
    EXPECT_FALSE(c.unlockedCharacterModels.has_value());  // read as model 1 only
    // -1 means that the file named no map, which keeps it distinct from map 0.
    EXPECT_EQ(c.currentActiveMapIndex, -1);
    EXPECT_EQ(c.playerPosition, (PositionData{1, 0, 0}));
}

// Whole numbers and floats are told apart by value, not by spelling: 3.0 is a valid count, whereas
// 1.5 is refused further down. A float field likewise takes a plain 100.
TEST(SaveFormat, IntegersWrittenAsWholeFloatsAreAccepted) {
    SaveDataWrapper s;
    std::string error;
    ASSERT_TRUE(ParseSave(R"({"wins":3.0,"maxJumpHeight":100})", s, error)) << error;
    EXPECT_EQ(s.wins, 3);
    EXPECT_EQ(s.maxJumpHeight, 100.0f);
}

TEST(SaveFormat, TextThatDoesNotParseIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reasonFragment;
    };
    const std::string known = kKnownText;
    // An empty reason fragment is found in any string, so those cases only require that some
    // reason is given. The binary text passes its length of 11 because it starts with a NUL byte.
    const Case cases[] = {
        {"empty", "", "пуст"},
        {"truncated", known.substr(0, known.size() / 2), ""},
        {"binary", std::string("\x00\xff\xfe\x01garbage", 11), ""},
        {"invalid utf-8", "{\"playerName\":\"\xff\"}", ""},
        {"array root", "[1,2,3]", "корень"},
        {"null root", "null", "корень"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataWrapper s;
        // A marker that no case contains, used to show that a refused text leaves the caller's
        // record as it was.
        s.wins = 99;
        std::string error;
        EXPECT_FALSE(ParseSave(c.text, s, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reasonFragment), std::string::npos) << error;
        // The reason ends up in a log, so control bytes from a binary file must not be carried
        // into it.
        for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "raw byte in the reason";
        EXPECT_EQ(s.wins, 99);  // nothing written on failure
        SimpleCheckpointData cp;
        EXPECT_FALSE(ParseCheckpoint(c.text, cp, error));
    }
}

// One bad key costs that key alone: it keeps the caller's value, leaves one note
// naming the place, and every other key of the record is read.
TEST(SaveFormat, AMistypedKeyKeepsItsDefaultWithOneNoteAndTheRestApplies) {
    struct Case {
        const char* name;
        std::string text;
        const char* notePlace;
    };
    // 4294967296 is 2 to the 32nd and would wrap to 0 if simply cut to 32 bits. 1e39 lies above
    // the float limit of about 3.4e38 and would turn into infinity. Both must be refused instead
    // of converted.
    const Case cases[] = {
        {"string wins", R"({"wins":"ten","maxJumpCount":4})", "wins"},
        {"fractional wins", R"({"wins":1.5,"maxJumpCount":4})", "wins"},
        {"wins beyond 32 bits", R"({"wins":4294967296,"maxJumpCount":4})", "wins"},
        {"float beyond range", R"({"wins":7,"maxJumpHeight":1e39,"maxJumpCount":4})", "maxJumpHeight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataWrapper s;
        // These differ from the record's own defaults, so the checks can tell that the caller's
        // value was kept and not reset.
        s.wins = 7;
        s.maxJumpHeight = 1000;
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(ParseSave(c.text, s, error, &notes)) << error;
        EXPECT_EQ(s.wins, 7);
        EXPECT_EQ(s.maxJumpHeight, 1000.0f);
        EXPECT_EQ(s.maxJumpCount, 4);
        // The quotes are part of the search, so a key is not matched inside a longer name.
        const std::string quoted = std::string("\"") + c.notePlace + "\"";
        int mentions = 0;
        for (const std::string& n : notes) mentions += n.find(quoted) != std::string::npos;
        EXPECT_EQ(mentions, 1);
    }
}

// The damage stays as deep in the structure as it can. A group of the wrong kind is left unset, a
// list entry of the wrong kind is dropped, and a bad field inside an entry falls back to its
// default while the entry stays.
TEST(SaveFormat, BadRecordsAndEntriesAreLeftOutAndTheirNeighboursRead) {
    SaveDataWrapper s;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(ParseSave(R"({"wins":3,"lastPosition":[1,2,3],"pets":[true,{"name":5,"bought":true},{"name":"Cat"}],)"
                          R"("playerOutfit":[{"categoryName":"Hats","activeItems":[1,"Cap"]}],"portals":{}})",
                          s, error, &notes))
        << error;
    EXPECT_EQ(s.wins, 3);
    EXPECT_FALSE(s.lastPosition.has_value());
    EXPECT_FALSE(s.portals.has_value());
    ASSERT_TRUE(s.pets.has_value());
    // Of the three entries only the bare true is dropped. The one with the numeric name stays with
    // an empty name and keeps its bought flag.
    ASSERT_EQ(s.pets->size(), 2u);
    EXPECT_EQ((*s.pets)[0], (PetSaveData{"", true, false}));
    EXPECT_EQ((*s.pets)[1].name, "Cat");
    ASSERT_TRUE(s.playerOutfit.has_value());
    EXPECT_EQ((*s.playerOutfit)[0].activeItems, std::vector<std::string>{"Cap"});
    // Places use positions in the file, not in the result: the entry noted as pets[1] ends up at
    // index 0, because the one before it was dropped.
    const char* places[] = {"\"lastPosition\"", "\"pets[0]\"", "\"pets[1].name\"", "\"playerOutfit[0].activeItems[0]\"",
                            "\"portals\""};
    for (const char* place : places) {
        bool found = false;
        for (const std::string& n : notes) found = found || n.find(place) != std::string::npos;
        EXPECT_TRUE(found) << place;
    }
}

TEST(SaveFormat, ACheckpointWithBadKeysKeepsItsGoodOnes) {
    SimpleCheckpointData c;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(ParseCheckpoint(R"({"playerPosition":{"x":"1","y":2,"z":3},"saveCubeName":7,)"
                                R"("selectedCharacterModel":"2","unlockedMaps":[true,1,true],"currentActiveMapIndex":2})",
                                c, error, &notes))
        << error;
    // Only x is mistyped, as the string "1", so it reads as 0 while y and z are kept.
    EXPECT_EQ(c.playerPosition, (PositionData{0, 2, 3}));
    EXPECT_EQ(c.saveCubeName, "");
    EXPECT_EQ(c.selectedCharacterModel, 0);
    // A flag keeps its place: the second location reads as locked, the third stays unlocked.
    EXPECT_EQ(c.unlockedMaps, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(c.currentActiveMapIndex, 2);
    // At least one note each for the x coordinate, the cube name, the character model and the
    // second map flag.
    EXPECT_GE(notes.size(), 4u);
}
