/*
 * Builds small worlds in code, with a game state, bots and ranking boards, and checks both the
 * order the manager computes and the rows a board shows. The usual path is one Step so that
 * start-up code has run, then names and scores are overwritten, UpdateAllLeaderboards recomputes
 * the lists, and Refresh copies them into a board's pooled rows. That order matters: values
 * written before the first Step can be replaced at start-up, and a Refresh before the
 * recomputation would show older lists. Some tests skip the board and read the manager's lists
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/BotController.h"
#include "bots/BotHealth.h"
#include "core/GameManager.h"
#include "leaderboard/LeaderboardController.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardRow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "progression/RebirthController.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using Type = LeaderboardController::LeaderboardType;
using Entry = LeaderboardManager::LeaderboardEntryData;

// Serves as the rowPrefab of the boards below: the board passes the parent and gets back a
// complete row. The three texts are wired before the row is returned, because Shown and the colour
// checks read through them.
GameObject* Row(World& w, GameObject* parent) {
    GameObject* g = w.CreateObject("Row", parent);
    auto* row = g->AddComponent<LeaderboardRow>();
    row->rankText = w.CreateObject("Rank", g)->AddComponent<Text>();
    row->nameText = w.CreateObject("Name", g)->AddComponent<Text>();
    row->scoreText = w.CreateObject("Score", g)->AddComponent<Text>();
    return g;
}

// A game state, a manager, some bots and one board of each ranking asked for.
struct BoardScene {
    TestWorld w{0.1};
    GameManager* gm = nullptr;
    LeaderboardManager* manager = nullptr;
    std::vector<BotController*> bots;

    // Bots are created in index order, which is also their order in the hierarchy, so bots with
    // equal scores are expected as Bot0, Bot1, Bot2. With withGame false, gm stays null and the
    // test must not use it.
    explicit BoardScene(int botCount, bool withGame = true) {
        World& world = w.world();
        World::ConstructionScope scope(world);
        if (withGame) {
            gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            gm->playerName = "Me";
            gm->Wins = 0;
        }
        manager = world.CreateObject("LeaderboardManager")->AddComponent<LeaderboardManager>();
        for (int i = 0; i < botCount; ++i) {
            auto* bot = world.CreateObject("Bot" + std::to_string(i))->AddComponent<BotController>();
            bots.push_back(bot);
        }
    }
    // Has to be called before the first Step: a controller that starts without its parts logs an
    // error and stays uninitialized, as the test with the bare board shows. Renderer, type,
    // content and row prefab are therefore all set inside one construction scope.
    LeaderboardController* Board(Type type) {
        World& world = w.world();
        World::ConstructionScope scope(world);
        GameObject* root = world.CreateObject("Board");
        root->AddComponent<MeshRenderer>();
        auto* board = root->AddComponent<LeaderboardController>();
        board->leaderboardType = type;
        board->leaderboardContent = &world.CreateObject("Content", root)->transform();
        board->rowPrefab = Row;
        return board;
    }
    // Names are generated before the first frame; these are the test's own.
    void Name() {
        // Call this after the first Step, or the generated names replace these, and before
        // UpdateAllLeaderboards, which puts the names into the lists.
        for (size_t i = 0; i < bots.size(); ++i) bots[i]->randomName = "Bot" + std::to_string(i);
    }
};

// Reads the pool from the top, giving one "rank name score" string per visible row, such as "2 Me
// 2". Inactive rows are skipped because the pool keeps surplus rows after the list shrinks.
std::vector<std::string> Shown(const LeaderboardController& b) {
    std::vector<std::string> out;
    for (const auto& r : b.rowPool) {
        const LeaderboardRow* row = r.Get();
        if (row && row->gameObject().activeSelf())
            out.push_back(row->rankText->text + " " + row->nameText->text + " " + row->scoreText->text);
    }
    return out;
}

TEST(Leaderboard, ThePlayerStandsBelowEveryBotWithTheSameScoreInGreen) {
    BoardScene s(3);
    LeaderboardController* board = s.Board(Type::Wins);
    s.w.Step();
    s.Name();
    s.manager->UpdateAllLeaderboards();
    board->Refresh();
    // All four scores are 0 here, so this order comes from the tie rule alone: bots in hierarchy
    // order, then the player.
    EXPECT_EQ(Shown(*board), (std::vector<std::string>{"1 Bot0 0", "2 Bot1 0", "3 Bot2 0", "4 Me 0"}));
    // Pool index 3 is the fourth place, the player's row in the list just checked.
    const LeaderboardRow* me = board->rowPool[3].Get();
    EXPECT_EQ(me->nameText->color, Color(0, 1, 0, 1));
    EXPECT_EQ(me->rankText->color, Color(0, 1, 0, 1));
    // A bot's row stays white, so the green is not applied to the whole board.
    EXPECT_EQ(board->rowPool[0]->scoreText->color, Color(1, 1, 1, 1));

    // Distinct scores now decide: Bot1 with 4 leads, the player's 2 beats the two bots at 0, and
    // those two keep their order. The player stands behind bots on equal scores, not in general.
    s.bots[1]->botWins = 4;
    s.gm->Wins = 2;
    s.manager->UpdateAllLeaderboards();
    board->Refresh();
    EXPECT_EQ(Shown(*board), (std::vector<std::string>{"1 Bot1 4", "2 Me 2", "3 Bot0 0", "4 Bot2 0"}));
}

TEST(Leaderboard, EachRankingSortsByItsOwnKeyAndShowsItsOwnScore) {
    BoardScene s(2);
    s.w.Step();
    s.Name();
    s.bots[0]->rebirthCount = 3;
    s.bots[1]->rebirthCount = 0;
    s.gm->MaxJumpCount = 4;
    // The height is kept in hundredths of a metre: 350 becomes 3.5 in the entry and is shown as 4.
    s.gm->MaxJumpHeight = 350;
    // The player's rebirths come from this component and not from the game manager. It is created
    // after the first Step, so the recomputation below has to find it then.
    s.w.world().CreateObject("Rebirth")->AddComponent<RebirthController>()->rebirthCount = 1;
    s.manager->UpdateAllLeaderboards();
    struct Case {
        Type type;
        std::vector<std::string> names, scores;
    };
    // Names and scores are listed from first place down. The bots' jumps and heights are left as
    // they start and both show 1, so Bot0 precedes Bot1 by the tie rule; the rebirth counts set
    // above are what put Bot0 ahead of the player.
    const Case cases[] = {
        {Type::Jumps, {"Me", "Bot0", "Bot1"}, {"4", "1", "1"}},
        {Type::Height, {"Me", "Bot0", "Bot1"}, {"4", "1", "1"}},  // 3.5 m: halves go to the even neighbour
        {Type::Rebirth, {"Bot0", "Me", "Bot1"}, {"3", "1", "0"}},
    };
    for (const Case& c : cases) {
        const auto list = s.manager->GetLeaderboardData(c.type);
        // Fatal on purpose, since the loop below indexes three entries.
        ASSERT_EQ(list.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(list[i].Name, c.names[i]) << LeaderboardTypeName(c.type) << " " << i;
            EXPECT_EQ(LeaderboardRow::ScoreOf(list[i], c.type), c.scores[i]) << LeaderboardTypeName(c.type) << " " << i;
        }
    }
}

TEST(Leaderboard, HeightsRoundHalvesToTheEvenNeighbour) {
    // 2.5 is the telling case: rounding halves up would give 3, rounding to even gives 2. 3.5
    // gives 4 under both rules, and 2.49 and 2.51 show that other values go to the nearest whole
    // number.
    const std::pair<float, const char*> cases[] = {{2.5f, "2"}, {3.5f, "4"}, {1.0f, "1"}, {2.49f, "2"}, {2.51f, "3"}};
    for (const auto& [metres, shown] : cases) {
        Entry e;
        e.MaxJumpHeight = metres;
        EXPECT_EQ(LeaderboardRow::ScoreOf(e, Type::Height), shown) << metres;
    }
}

TEST(Leaderboard, ThePoolGrowsPastTwentyRowsAndKeepsThem) {
    BoardScene s(25);
    LeaderboardController* board = s.Board(Type::Wins);
    s.w.Step();
    ASSERT_TRUE(board->isInitialized);
    EXPECT_EQ(board->rowPool.size(), 20u);
    s.manager->UpdateAllLeaderboards();
    board->Refresh();
    // 25 bots and the player make 26 entries, six more than the 20 rows the pool starts with.
    EXPECT_EQ(board->shownRows, 26);
    EXPECT_EQ(board->rowPool.size(), 26u);
    // Leaves three of the 25 bots, so with the player four rows remain shown while the other 22
    // stay in the pool. The first 22 pointers in bots must not be used after this.
    for (int i = 0; i < 22; ++i) s.w.world().Destroy(&s.bots[static_cast<size_t>(i)]->gameObject());
    s.w.Step();
    s.manager->UpdateAllLeaderboards();
    board->Refresh();
    EXPECT_EQ(board->shownRows, 4) << "destroyed bots leave at the next recomputation";
    EXPECT_EQ(board->rowPool.size(), 26u);
}

TEST(Leaderboard, BoardsRefreshOnTheirOwnCycleAndShowWithTheirArea) {
    BoardScene s(1);
    LeaderboardController* board = s.Board(Type::Wins);
    s.w.Step();
    EXPECT_FALSE(board->isVisible) << "hidden until the player is over its area";
    EXPECT_FALSE(board->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(board->gameObject().FindChild("Content")->activeSelf());
    s.w.Advance(1.2);
    EXPECT_EQ(board->shownRows, 2) << "the first refresh comes within a second";
    // Switching the bot off changes nothing on the board until the manager has recomputed and the
    // board has refreshed; 10.1 s is long enough for both cycles.
    s.bots[0]->gameObject().SetActive(false);
    s.w.Advance(10.1);
    EXPECT_EQ(board->shownRows, 1) << "the manager and the board refreshed on their ten-second cycles";
    // The refreshes above ran while the board was hidden, so visibility affects the content object
    // and the renderer but not the updating of rows.
    board->SetLeaderboardVisibility(true);
    EXPECT_TRUE(board->gameObject().FindChild("Content")->activeSelf());
    EXPECT_TRUE(board->GetComponent<MeshRenderer>()->enabled());
}

TEST(Leaderboard, MissingPiecesLeaveABoardEmptyAndTheRankingsWithoutThePlayer) {
    BoardScene s(2, false);
    LeaderboardController* bare = nullptr;
    {
        World::ConstructionScope scope(s.w.world());
        // This controller gets no renderer, content or row prefab, which is what triggers the
        // error below.
        bare = s.w->CreateObject("Bare")->AddComponent<LeaderboardController>();
    }
    s.w.Step();
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "LeaderboardController: не назначены необходимые компоненты"));
    EXPECT_FALSE(bare->isInitialized);
    // Refreshing an uninitialized board has to be harmless and leave it with no rows.
    bare->Refresh();
    EXPECT_EQ(bare->shownRows, 0);
    const auto list = s.manager->GetLeaderboardData(Type::Wins);
    EXPECT_EQ(list.size(), 2u) << "the bots rank among themselves";
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "LeaderboardManager: GameManager не найден"));
}

TEST(Leaderboard, ANameShowsAsTypedNeverAsMarkup) {
    BoardScene s(0);
    LeaderboardController* board = s.Board(Type::Wins);
    s.w.Step();
    s.gm->playerName = "<color=red>Big</color>";
    s.manager->UpdateAllLeaderboards();
    board->Refresh();
    // There are no bots in this scene, so the player holds the first row. With rich text off, the
    // tags must come out as plain characters.
    const Text* name = board->rowPool[0]->nameText.Get();
    EXPECT_FALSE(name->richText);
    EXPECT_EQ(name->displayText(), "<color=red>Big</color>");
}

TEST(Leaderboard, ADeadBotIsNoLongerARival) {
    BoardScene s(2);
    s.w.Step();
    auto* health = s.bots[0]->gameObject().AddComponent<BotHealth>();
    s.bots[0]->botHealth = health;
    // No frame runs between this and the recomputation, so the ranking sees exactly zero health.
    // Of two bots and the player, Bot1 and the player remain.
    health->currentHealth = 0;
    s.manager->UpdateAllLeaderboards();
    EXPECT_EQ(s.manager->GetLeaderboardData(Type::Wins).size(), 2u);
}

// Bots with the same score keep the order of the scene's hierarchy, not the order they
// were made in; a switched-off bot, and a bot of another world, are no rivals.
TEST(Leaderboard, TiesRankInHierarchyOrderAndOnlyThisWorldsActiveBotsCount) {
    BoardScene s(0);
    World& world = s.w.world();
    // Runs beside the first world to show that the search for bots stops at the world's border.
    TestWorld other{0.1};
    std::vector<std::pair<BotController*, std::string>> named;
    {
        World::ConstructionScope scope(world);
        GameObject* first = world.CreateObject("First");
        GameObject* second = world.CreateObject("Second");
        // B is made before A but sits under the second object, so creation order and hierarchy
        // order disagree and the expected list can tell them apart.
        named.emplace_back(world.CreateObject("B", second)->AddComponent<BotController>(), "B");
        named.emplace_back(world.CreateObject("A", first)->AddComponent<BotController>(), "A");
        // Made last, then moved under the first object: ranked between A and B.
        GameObject* late = world.CreateObject("Late");
        named.emplace_back(late->AddComponent<BotController>(), "Moved");
        late->SetParent(first);
        GameObject* off = world.CreateObject("Off");
        named.emplace_back(off->AddComponent<BotController>(), "Off");
        off->SetActive(false);
    }
    {
        World::ConstructionScope scope(other.world());
        named.emplace_back(other.world().CreateObject("Elsewhere")->AddComponent<BotController>(), "Elsewhere");
    }
    s.w.Step();
    other.Step();
    // The bots that must be left out get names too, so a wrong entry would be recognisable in the
    // failure output.
    for (auto& [bot, name] : named) bot->randomName = name;  // past the names drawn at Start
    s.manager->UpdateAllLeaderboards();
    std::vector<std::string> names;
    for (const Entry& e : s.manager->GetLeaderboardData(Type::Wins)) names.push_back(e.Name);
    // Walking the hierarchy gives A and Moved under First, then B under Second; the player follows
    // because its score is equal.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Moved", "B", "Me"}));
}

}  // namespace
}  // namespace sky::test
