/*
 * The bot spawner is run on a hand-built template to check its timing, its limit and how it
 * dresses a bot. Make() loads a scene with one spawner but runs no frame, so a test can still
 * change the settings; the first step then spawns the first bot. The spawner keeps its own count
 * of living bots, and the tests compare it with the tagged objects really in the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "bots/BotAI.h"
#include "bots/BotDestroy.h"
#include "bots/BotSpawnManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// A bare bot: the categories and pets the spawner dresses, nothing else.
GameObject* FixtureBot(World& world, GameObject* parent) {
    GameObject* root = world.CreateObject("FixtureBot", parent);
    root->tag = "Bot";
    root->AddComponent<BotDestroy>();
    GameObject* parts = world.CreateObject("Parts", world.CreateObject("Characters", root));
    // Three variants for each category, so showing exactly one is a real choice.
    for (const char* category : {"Bag", "Glove", "Bottom", "Shoes", "Top", "Hair", "Face", "Eyewear"}) {
        GameObject* c = world.CreateObject(category, parts);
        for (int i = 0; i < 3; ++i) world.CreateObject(std::string(category) + std::to_string(i), c);
    }
    GameObject* pets = world.CreateObject("Pets", world.CreateObject("Bot", root));
    // One more pet than the four a bot shows at most in the cases below.
    for (int i = 0; i < 5; ++i) world.CreateObject("Pet" + std::to_string(i), pets);
    return root;
}

// Has neither the child the spawner dresses nor the bot tag, so it must be looked up by name.
GameObject* NoCharactersBot(World& world, GameObject* parent) { return world.CreateObject("Hollow", parent); }

// Counts the children's own active flags, whatever the state of their parents.
int Shown(GameObject* category) {
    int n = 0;
    for (GameObject* c : category->children()) n += c->activeSelf();
    return n;
}

class BotSpawnTest : public ::testing::Test {
protected:
    TestWorld tw{0.1};
    BotSpawnManager* spawner = nullptr;

    BotSpawnManager* Make(Template t = FixtureBot) {
        tw.Load([&](World& w) {
            GameObject* g = w.CreateObject("Spawner");
            GameObject* point = w.CreateObject("Point", g);
            point->transform().SetPosition(Vec3(3, 0, 4));
            spawner = g->AddComponent<BotSpawnManager>();
            spawner->botPrefab = t;
            spawner->teleportPoint = &point->transform();
            // Equal bounds take the chance out of the interval: each wait is 10 s.
            spawner->minSpawnInterval = spawner->maxSpawnInterval = 10;
            spawner->maxBots = 3;
        });
        return spawner;
    }
    std::vector<GameObject*> Bots() { return tw->FindGameObjectsWithTag("Bot"); }
};

TEST_F(BotSpawnTest, SpawnsAtOnceThenEveryIntervalUpToTheLimit) {
    Make();
    tw.Step();
    EXPECT_EQ(spawner->currentBots, 1);
    ASSERT_EQ(Bots().size(), 1u);
    EXPECT_EQ(Bots()[0]->transform().position(), Vec3(3, 0, 4));
    // 9.8 s and then 10.1 s after the first bot enclose the 10 s wait.
    tw.Advance(9.8);
    EXPECT_EQ(spawner->currentBots, 1) << "the next attempt waits the whole interval";
    tw.Advance(0.3);
    EXPECT_EQ(spawner->currentBots, 2);
    // Time for about four more attempts, though just one place is left.
    tw.Advance(40);
    EXPECT_EQ(spawner->currentBots, 3);
    EXPECT_EQ(Bots().size(), 3u) << "at the limit, attempts create nothing";

    tw->Destroy(Bots()[0]);
    tw.Step();
    EXPECT_EQ(spawner->currentBots, 2) << "a destroyed bot is reported back";
    tw.Advance(10.1);
    EXPECT_EQ(spawner->currentBots, 3);
}

TEST_F(BotSpawnTest, TheCountNeverDropsBelowZero) {
    Make();
    tw.Step();
    // One bot lives but four are reported gone; the surplus reports must not make the count
    // negative, or the spawner could later exceed its limit.
    for (int i = 0; i < 4; ++i) spawner->HandleBotDestroyed();
    EXPECT_EQ(spawner->currentBots, 0);
}

TEST_F(BotSpawnTest, ATemplateWithoutCharactersLeavesTheCountAlone) {
    Make(NoCharactersBot);
    tw.Step(2);
    EXPECT_EQ(spawner->currentBots, 0);
    EXPECT_EQ(tw->Find("Hollow"), nullptr) << "the half-built bot is destroyed";
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "\"Characters\""));
}

TEST_F(BotSpawnTest, MissingTemplateOrPointLogsAndTriesAgainLater) {
    Make(Template{});
    tw.Step();
    EXPECT_EQ(spawner->currentBots, 0);
    spawner->botPrefab = FixtureBot;
    spawner->teleportPoint = nullptr;
    // Called directly instead of waiting for the next interval, with the template now present so
    // that the missing point is what stops it.
    spawner->SpawnBot();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Teleport Point не назначен в BotSpawnManager!"));
    EXPECT_EQ(spawner->currentBots, 0);
}

TEST_F(BotSpawnTest, AMinimumAboveTheMaximumSpawnsAtTheMaximum) {
    Make();
    // Set before the first step, since the spawner corrects its bounds when it starts: the minimum
    // comes down from 70 to 60, which fixes the wait at 60 s.
    spawner->minSpawnInterval = 70;
    spawner->maxSpawnInterval = 60;
    tw.Step();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "minSpawnInterval больше, чем maxSpawnInterval."));
    EXPECT_EQ(spawner->minSpawnInterval, 60);
    tw.Advance(59.8);
    EXPECT_EQ(spawner->currentBots, 1);
    tw.Advance(0.3);
    EXPECT_EQ(spawner->currentBots, 2);
}

TEST_F(BotSpawnTest, OptionalCategoriesStayEmptyForAboutOneBotInFive) {
    Make();
    spawner->maxBots = 1000;
    tw.Step();
    // With the one from the first step this makes 400 bots, below the raised limit of 1000.
    for (int i = 0; i < 399; ++i) spawner->SpawnBot();
    int emptyBags = 0;
    for (GameObject* bot : Bots()) {
        GameObject* parts = bot->Find("Characters/Parts");
        emptyBags += Shown(parts->FindChild("Bag")) == 0;
        ASSERT_EQ(Shown(parts->FindChild("Top")), 1) << "a required piece is always there";
        ASSERT_LE(Shown(parts->FindChild("Bag")), 1);
    }
    // One in five of 400 is 80. The bounds of 56 and 104 lie three standard deviations of 8 away,
    // so chance seldom breaks them.
    EXPECT_GT(emptyBags, 400 * 0.14);
    EXPECT_LT(emptyBags, 400 * 0.26);
}

struct PetCase {
    float petChance, allPetsChance;
    int expected;
};
class BotPets : public BotSpawnTest, public ::testing::WithParamInterface<PetCase> {};

// A pet drawn twice would be shown once, so a count of four also proves that four different ones
// were drawn.
TEST_P(BotPets, ShowsDistinctPets) {
    Make();
    spawner->petChance = GetParam().petChance;
    spawner->allPetsChance = GetParam().allPetsChance;
    tw.Step();
    GameObject* pets = Bots()[0]->Find("Bot/Pets");
    EXPECT_EQ(Shown(pets), GetParam().expected);
}

// The first chance decides alone whether there are pets: at 0, a certain second chance still gives
// none.
INSTANTIATE_TEST_SUITE_P(Chances, BotPets,
                         ::testing::Values(PetCase{0, 1, 0},  // never any
                                           PetCase{1, 1, 4}));  // always all four

TEST_F(BotSpawnTest, ABotFallenBelowTheWorldIsRemovedAndTheCountDrops) {
    Make();
    tw.Step();
    ASSERT_EQ(spawner->currentBots, 1);
    GameObject* bot = Bots()[0];
    // Heights of -49 and -51 enclose the limit below which a bot is removed.
    bot->transform().SetPosition(Vec3(0, -49, 0));
    tw.Step(2);
    EXPECT_EQ(spawner->currentBots, 1) << "above the threshold it stays";
    bot->transform().SetPosition(Vec3(0, -51, 0));
    tw.Step(2);
    EXPECT_TRUE(Bots().empty());
    EXPECT_EQ(spawner->currentBots, 0);
}

}  // namespace
}  // namespace sky::test
