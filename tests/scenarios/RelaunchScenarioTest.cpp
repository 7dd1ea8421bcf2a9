// Progress across relaunches in the default city: what a win, a portal, a rebirth and
// a save cube leave on disk comes back on the next start, and the start itself never
// lands the player in a zone or behind the death overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "progression/WinController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSaveManager.h"
#include "save/GameSavePoint.h"
#include "save/SaveFormat.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

constexpr double kRelaunchWait = 5;

WinController* RoofZone(CityScenario& city, int wins) {
    for (WinController* z : city->FindObjectsOfType<WinController>())
        if (z->winValue == wins) return z;
    ADD_FAILURE() << "no rooftop zone worth " << wins;
    return nullptr;
}

// The save point that wrote the checkpoint on disk; empty when none did (the choice of
// a location writes one too).
std::string CheckpointOf(CityScenario&) {
    auto* save = GameSaveManager::Instance();
    auto record = save ? save->GetCurrentCheckpoint() : std::nullopt;
    return record ? record->saveCubeName : std::string();
}

// Lands the player on a roof zone, as the automation's teleport would, and answers
// the keep-height offer with No.
void WinOnRoof(CityScenario& city, int wins) {
    WinController* zone = RoofZone(city, wins);
    ASSERT_NE(zone, nullptr);
    const int before = city.game()->Wins;
    city.Teleport(zone->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, kRelaunchWait)) << "no win";
    EXPECT_EQ(city.game()->Wins, before + wins);
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/NoButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, kRelaunchWait));
    EXPECT_FALSE(city.IsShown("KeepHeightOffer"));
}

// The player after a start: on the start pad (where its load point has just run the
// full load) or somewhere a stored position may put them, never in a win zone, not
// behind the death overlay, and free to play; and the start earns no win.
void ExpectAPlayableStart(CityScenario& city) {
    const int wins = city.game()->Wins;
    city.Advance(1.0);
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    EXPECT_FALSE(city.IsShown("KeepHeightOffer"));
    EXPECT_TRUE(city.CanPlay());
    EXPECT_EQ(city.game()->Wins, wins) << "a start in a win zone";
    auto* save = GameSaveManager::Instance();
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isAwaitingStartupLoad()) << "the start-up load never ran";
    GameObject* pad = city.Find("StartPad");
    ASSERT_NE(pad, nullptr);
    const Vec3 at = city.playerPosition();
    const bool onThePad = glm::length(Vec3(at.x, 0, at.z) - Vec3(pad->transform().position().x, 0,
                                                                  pad->transform().position().z)) < 1.5f;
    EXPECT_TRUE(onThePad || save->IsSafePosition(at, "test")) << at.x << " " << at.y << " " << at.z;
}

SaveDataWrapper SavedRecord(CityScenario& city) {
    std::string text, error;
    SaveDataWrapper record;
    EXPECT_TRUE(city.tw().storage().ReadText(GameSaveManager::kSaveFileName, text));
    EXPECT_TRUE(ParseSave(text, record, error)) << error;
    return record;
}

PortalController* Portal(CityScenario& city) { return city->FindObjectOfType<PortalController>(); }

TEST(RelaunchScenario, WinsHeightAndPortalsSurviveARelaunchAndTheNextWinAddsToThem) {
    CityScenario city;
    WinOnRoof(city, 5);
    EXPECT_EQ(city.game()->Wins, 5);
    EXPECT_FLOAT_EQ(city.game()->MaxJumpHeight, 100) << "No resets the height";
    city.Step();
    ASSERT_NE(Portal(city), nullptr);
    EXPECT_TRUE(Portal(city)->isOpen()) << "5 wins open the portal of price 3";

    city.Relaunch();
    ExpectAPlayableStart(city);
    EXPECT_EQ(city.game()->Wins, 5);
    EXPECT_FLOAT_EQ(city.game()->MaxJumpHeight, 100) << "a refused height does not come back";
    EXPECT_TRUE(Portal(city)->isOpen());
    EXPECT_FALSE(Portal(city)->hasBeenUsed);
    EXPECT_EQ(SavedRecord(city).wins, 5) << "the start wrote nothing smaller";
    EXPECT_EQ(city.TextOf("HUD/WinsCounter/Text"), "5") << "the HUD shows the loaded wins";
    EXPECT_EQ(city.TextOf("HUD/HeightCounter/Text"), "1.0m");

    WinOnRoof(city, 2);
    EXPECT_EQ(city.game()->Wins, 7);
    EXPECT_EQ(SavedRecord(city).wins, 7);

    // Through the portal: it takes its price and stays used.
    city.Teleport(Portal(city)->transform().position() + Vec3(0, 0.5f, 0));
    ASSERT_TRUE(city.AdvanceUntil([&] { return Portal(city)->hasBeenUsed; }, kRelaunchWait));
    EXPECT_EQ(city.game()->Wins, 4);
    city.Relaunch();
    ExpectAPlayableStart(city);
    EXPECT_EQ(city.game()->Wins, 4);
    EXPECT_TRUE(Portal(city)->hasBeenUsed);
    EXPECT_TRUE(Portal(city)->isOpen());
}

TEST(RelaunchScenario, ARebirthAndItsGrowthComeBackWithTheNextSave) {
    CityScenario city;
    WinOnRoof(city, 5);
    WinOnRoof(city, 5);
    ASSERT_EQ(city.game()->Wins, 10);
    auto* station = city->FindObjectOfType<RebirthController>();
    ASSERT_NE(station, nullptr);
    city.Teleport(station->transform().position() + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("RebirthPanel"); }, kRelaunchWait));
    ASSERT_TRUE(city.Click("HUD/RebirthPanel/ApplyButton"));
    ASSERT_EQ(station->rebirthCount, 1);
    EXPECT_EQ(city.game()->Wins, 0);
    const int growth = city.game()->autoMaxJumpHeightIncrement;
    EXPECT_GT(growth, 10);

    // Quit straight after the rebirth: it is on disk already, not waiting for a win.
    city.Relaunch();
    ExpectAPlayableStart(city);
    station = city->FindObjectOfType<RebirthController>();
    EXPECT_EQ(station->rebirthCount, 1);
    EXPECT_EQ(station->winsForRebirth, 15);
    EXPECT_EQ(city.game()->autoMaxJumpHeightIncrement, growth);
    EXPECT_EQ(city.game()->Wins, 0);
    EXPECT_EQ(city.game()->MaxJumpCount, 1);

    WinOnRoof(city, 1);
    city.Relaunch();
    ExpectAPlayableStart(city);
    EXPECT_EQ(city->FindObjectOfType<RebirthController>()->rebirthCount, 1);
    EXPECT_EQ(city.game()->Wins, 1);
}

TEST(RelaunchScenario, ComingBackToTheStartPadLaterRollsNothingBack) {
    CityScenario city;
    WinOnRoof(city, 5);
    city.Relaunch();
    ExpectAPlayableStart(city);
    ASSERT_EQ(city.game()->Wins, 5);
    // Win again, so the game is ahead of the save the start pad restored from...
    WinOnRoof(city, 1);
    ASSERT_EQ(city.game()->Wins, 6);
    const float height = city.game()->MaxJumpHeight;
    city.Advance(4.0);  // past the load points' shared cooldown
    // ...then walk back onto the pad, as a player heading for the rebirth station would.
    GameObject* pad = city.Find("StartPad");
    ASSERT_NE(pad, nullptr);
    city.Teleport(pad->transform().position() + Vec3(0, 0.3f, 0));
    city.Advance(1.0);
    EXPECT_EQ(city.game()->Wins, 6);
    EXPECT_GE(city.game()->MaxJumpHeight, height);
    EXPECT_LT(glm::length(city.playerPosition() - pad->transform().position()), 2.0f) << "the pad moved the player";
}

TEST(RelaunchScenario, TouchingASaveCubeThenWinningShowsNoDeathOverlay) {
    CityScenario city;
    city.Advance(2.5);  // past the save cubes' grace after a start
    GameObject* cube = city.Find("SaveCube (1)");
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->FindChild("Cube"), nullptr) << "a save cube is something to see";
    city.Teleport(cube->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return CheckpointOf(city) == "SaveCube (1)"; },
                                  kRelaunchWait));
    WinOnRoof(city, 3);
    for (int i = 0; i < 120; ++i) {
        city.Step();
        ASSERT_FALSE(city.IsShown("DeathOverlay")) << "frame " << i;
    }
    EXPECT_TRUE(city.CanPlay());
    EXPECT_EQ(city.game()->Wins, 3);
}

TEST(RelaunchScenario, AStartWithACheckpointOnDiskOpensOnThePlayerNotTheDeathOverlay) {
    CityScenario city;
    city.Advance(2.5);
    GameObject* cube = city.Find("SaveCube (1)");
    ASSERT_NE(cube, nullptr);
    const Vec3 checkpoint = cube->transform().position();
    city.Teleport(checkpoint);
    ASSERT_TRUE(city.AdvanceUntil([&] { return CheckpointOf(city) == "SaveCube (1)"; },
                                  kRelaunchWait));

    // Once with the checkpoint alone, once with a full save beside it.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        if (launch == 1) WinOnRoof(city, 1);
        city.Relaunch();
        for (int i = 0; i < 90; ++i) {
            ASSERT_FALSE(city.IsShown("DeathOverlay")) << "frame " << i;
            city.Step();
        }
        ExpectAPlayableStart(city);
        const Vec3 at = city.playerPosition();
        EXPECT_LT(glm::length(Vec3(at.x - checkpoint.x, 0, at.z - checkpoint.z)), 1.0f) << "at the last checkpoint";
    }
    EXPECT_EQ(city.game()->Wins, 1);
}

// Stored positions that no play reaches keep the player on the start pad.
TEST(RelaunchScenario, AStoredCheckpointFarAwayOrUnderTheCityLeavesThePlayerOnTheStartPad) {
    const char* positions[] = {R"({"x":1e30,"y":1,"z":1})", R"({"x":0,"y":-1000,"z":0})"};
    for (const char* position : positions) {
        SCOPED_TRACE(position);
        CityScenario city;
        const Vec3 spawn = city.playerPosition();
        ASSERT_TRUE(city.tw().storage().WriteTextAtomic(
            GameSaveManager::kCheckpointFileName,
            std::string(R"({"playerPosition":)") + position + R"j(,"saveCubeName":"SaveCube (1)"})j"));
        ASSERT_TRUE(city.tw().storage().WriteTextAtomic(GameSaveManager::kSaveFileName,
                                                        std::string(R"({"wins":2,"lastPosition":)") + position + "}"));
        city.Relaunch();
        ExpectAPlayableStart(city);
        EXPECT_EQ(city.game()->Wins, 2);
        EXPECT_LT(glm::length(city.playerPosition() - spawn), 1.0f);
        city.Advance(3);
        EXPECT_GT(city.playerPosition().y, 0.0f) << "not dropped under the city";
    }
}

// A save cut short by the process dying leaves the old file (and a temp file the
// next start sweeps); the next start has the old save, never less.
TEST(RelaunchScenario, AKillInTheMiddleOfASaveLeavesTheOldSaveForTheNextStart) {
    CityScenario city;
    WinOnRoof(city, 3);
    ASSERT_EQ(SavedRecord(city).wins, 3);
    city.tw().storage().AbandonNextWriteBeforeRename();
    WinOnRoof(city, 2);  // its save dies before the rename
    ASSERT_EQ(city.game()->Wins, 5);
    int temps = 0;
    for (const auto& e : std::filesystem::directory_iterator(city.dataDir()))
        temps += Storage::IsTempFileName(e.path().filename().string());
    EXPECT_EQ(temps, 1) << "the write died with its temp file in place";

    city.Relaunch();
    ExpectAPlayableStart(city);
    EXPECT_GE(city.game()->Wins, 3);
    EXPECT_LE(city.game()->Wins, 5);
    temps = 0;
    for (const auto& e : std::filesystem::directory_iterator(city.dataDir()))
        temps += Storage::IsTempFileName(e.path().filename().string());
    EXPECT_EQ(temps, 0) << "the start swept it";
    WinOnRoof(city, 1);
    EXPECT_EQ(SavedRecord(city).wins, city.game()->Wins);
}

TEST(RelaunchScenario, TheInstantZoneBesideTheStartPaysOnce) {
    CityScenario city;
    GameObject* zone = city.Find("InstantWinZone");
    ASSERT_NE(zone, nullptr);
    const Vec3 at = zone->transform().position();
    city.Teleport(at);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.game()->Wins == 1; }, kRelaunchWait));
    city.Advance(2);
    EXPECT_EQ(city.Find("InstantWinZone"), nullptr);
    city.Teleport(at);
    city.Advance(2);
    EXPECT_EQ(city.game()->Wins, 1);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// A save taken in the instant zone (it pays without moving the player) must not put
// the next start back inside it for a free win.
TEST(RelaunchScenario, ASaveTakenInTheInstantZoneDoesNotStartThePlayerInIt) {
    CityScenario city;
    GameObject* zone = city.Find("InstantWinZone");
    ASSERT_NE(zone, nullptr);
    const Vec3 at = zone->transform().position();
    city.Teleport(at);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.game()->Wins == 1; }, kRelaunchWait));
    ASSERT_TRUE(SavedRecord(city).lastPosition.has_value());
    city.Relaunch();
    ExpectAPlayableStart(city);
    EXPECT_EQ(city.game()->Wins, 1);
    EXPECT_GT(glm::length(city.playerPosition() - at), 2.0f);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// On a fast display the first physics step comes a few frames in: the start still
// applies the full save before the checkpoint moves the player off the start pad.
TEST(RelaunchScenario, AFastDisplayStillGetsTheFullSaveAndTheCheckpoint) {
    CityScenario city;
    city.Advance(2.5);
    GameObject* cube = city.Find("SaveCube (1)");
    ASSERT_NE(cube, nullptr);
    city.Teleport(cube->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return CheckpointOf(city) == "SaveCube (1)"; },
                                  kRelaunchWait));
    WinOnRoof(city, 3);
    const Vec3 checkpoint = cube->transform().position();
    CityScenario::Options fast = city.options();
    fast.frameDt = 1.0 / 240.0;
    fast.startupFrames = 2;
    city.Relaunch(fast);
    ASSERT_TRUE(city.AdvanceUntil([] { return !GameSaveManager::Instance()->isAwaitingStartupLoad(); }, 1.0));
    city.Step(10);
    ExpectAPlayableStart(city);
    EXPECT_EQ(city.game()->Wins, 3);
    const Vec3 at = city.playerPosition();
    EXPECT_LT(glm::length(Vec3(at.x - checkpoint.x, 0, at.z - checkpoint.z)), 1.0f);
}

}  // namespace
}  // namespace sky::test
