// The boards of the default city: the start district's boards are up from the first
// frames and rank the player among the live bots; another district shows its own.
#include <gtest/gtest.h>

#include <string>

#include "content/GuidanceBuilder.h"
#include "core/GameManager.h"
#include "leaderboard/LeaderboardController.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardRow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

std::vector<LeaderboardController*> Boards(CityScenario& city, bool visible) {
    std::vector<LeaderboardController*> out;
    for (LeaderboardController* b : city->FindObjectsOfType<LeaderboardController>(true))
        if (b->isVisible == visible) out.push_back(b);
    return out;
}

TEST(LeaderboardScenario, TheStartDistrictRanksThePlayerAmongTheLiveBots) {
    CityScenario city;
    ASSERT_EQ(city->FindObjectsOfType<LeaderboardController>(true).size(), content::DefaultBoardStands().size());
    EXPECT_EQ(Boards(city, true).size(), 2u) << "the two boards of the start district";
    // Bots appear after the start; they enter at the next ten-second recomputation.
    city.Advance(11.5);
    LeaderboardManager* manager = LeaderboardManager::Instance();
    ASSERT_NE(manager, nullptr);
    const auto entries = manager->GetLeaderboardData(LeaderboardController::LeaderboardType::Wins);
    EXPECT_GE(entries.size(), 2u) << "bots ranked beside the player";
    for (LeaderboardController* board : Boards(city, true)) {
        EXPECT_EQ(board->shownRows, static_cast<int>(entries.size())) << board->gameObject().name;
        int players = 0;
        for (const auto& r : board->rowPool) {
            const LeaderboardRow* row = r.Get();
            if (!row || !row->gameObject().activeInHierarchy()) continue;
            if (row->nameText->text == city.game()->playerName) {
                ++players;
                EXPECT_EQ(row->nameText->color, Color(0, 1, 0, 1));
            }
        }
        EXPECT_EQ(players, 1) << "the player's own row, in green";
    }
    EXPECT_TRUE(city.CanPlay()) << "nothing about the boards stops play";

    city.Teleport(Vec3(25, 0.5f, 100));  // the second district
    city.Step(3);
    const auto shown = Boards(city, true);
    ASSERT_EQ(shown.size(), 2u);
    for (LeaderboardController* b : shown) EXPECT_EQ(b->gameObject().transform().position().z > 75, true);
}

}  // namespace
}  // namespace sky::test
