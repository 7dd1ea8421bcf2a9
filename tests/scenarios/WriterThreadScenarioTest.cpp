// The default city with saves on the storage's writer thread, as the app runs them:
// a win's save lands, a pause flushes it, and the next start has it.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "progression/WinController.h"
#include "save/GameSaveManager.h"
#include "save/SaveFormat.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

int SavedWins(CityScenario& city) {
    std::string text;
    SaveDataWrapper record;
    std::string error;
    if (!city.tw().storage().ReadText(GameSaveManager::kSaveFileName, text) || !ParseSave(text, record, error))
        return -1;
    return record.wins;
}

}  // namespace

TEST(WriterThreadScenario, AWinsSaveLandsByThePauseAndTheNextStartHasIt) {
    CityScenario city;
    Storage& storage = city.tw().storage();
    storage.asyncWrites = true;
    WinController* zone = nullptr;
    for (WinController* z : city->FindObjectsOfType<WinController>())
        if (z->winValue == 3) zone = z;
    ASSERT_NE(zone, nullptr);
    city.Teleport(zone->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, 5)) << "no win";
    ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/NoButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, 5));
    ASSERT_EQ(city.game()->Wins, 3);

    city->SendApplicationPause(true);
    EXPECT_EQ(storage.pendingWrites(), 0);
    EXPECT_EQ(SavedWins(city), 3);
    EXPECT_FALSE(city.tw().log().Contains(LogLevel::Error, "[GameSaveManager]"));
    city->SendApplicationPause(false);

    city.Relaunch();
    city.Advance(1.0);
    EXPECT_EQ(city.game()->Wins, 3);
    EXPECT_TRUE(city.CanPlay());
}

}  // namespace sky::test
