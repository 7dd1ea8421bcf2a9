/*
 * Drives a GameManager through frames of 0.1 s and reads its public state in between. The fixture
 * owns the world; Build fills it and hands out pointers to the manager and the player, so a test
 * calls Build before touching either. Most checks then follow one pattern: one step to let Start
 * run, a stretch of time, and a look at MaxJumpHeight, which starts at 1000 and gains 10 plus the
 * pets' share every 5 s. The others call the win and bonus methods directly or move the player by
 * hand to open and close a jump session.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "pets/PetController.h"
#include "player/PlayerController.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
// GoogleTest constructs a new fixture for each TEST_F, so the world and both pointers start fresh
// and no test sees another's state.
class GameManagerTest : public ::testing::Test {
protected:
    // With 0.1 s frames a 5 s interval is 50 steps, which lets a test sample a single frame before
    // or after a tick.
    test::TestWorld w{0.1};
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;

    // Without a player the pointer stays null and that null is what the manager receives, which is
    // how the missing-controller case is set up.
    void Build(bool withPlayer = true) {
        w.Load([&](World& world) {
            if (withPlayer) player = world.CreateObject("Player")->AddComponent<PlayerController>();
            gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
            gm->playerController = player;
        });
    }
};
}  // namespace

TEST_F(GameManagerTest, GrowsEveryIntervalAndFreezesAtTimeScaleZero) {
    Build();
    w.Step(1);  // Start runs on the first frame
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1000);
    w.Advance(5.0);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1010);
    w.Advance(5.0);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1020);
    w->time.timeScale = 0;
    // Long enough for six intervals, so growth that ignored the time scale would show 1080 here
    // instead of 1020.
    w.Advance(30.0);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1020);
    w->time.timeScale = 1;
    w.Advance(5.0);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1030);
}

TEST_F(GameManagerTest, EachTickFallsExactlyFiveSecondsAfterTheLast) {
    // Samples one frame either side of each tick: 4 s or 6 s ticks would be caught.
    Build();
    w.Step(1);  // Start at 0.1 s: the first wait begins here
    const struct {
        int frames;
        // Height expected once the frames of this entry have run: 49 frames after Start the value
        // is still 1000, and the 50th brings 1010.
        float height;
    } samples[] = {{49, 1000}, {1, 1010}, {49, 1010}, {1, 1020}, {49, 1020}, {1, 1030}};
    // Only feeds the failure message; it starts at 0.1 because one frame has already run.
    double at = 0.1;
    for (const auto& sample : samples) {
        w.Step(sample.frames);
        at += 0.1 * sample.frames;
        EXPECT_FLOAT_EQ(gm->MaxJumpHeight, sample.height) << "at " << at << " s";
    }
}

TEST_F(GameManagerTest, EquippedPetsBelowPetsAddToEveryTick) {
    Build();
    auto* pets = w->CreateObject("Pets", &player->gameObject());
    auto* a = w->CreateObject("a", pets)->AddComponent<PetController>();
    a->petMultiplier = 5;
    a->petEquiped = true;
    auto* b = w->CreateObject("b", pets);
    b->AddComponent<PetController>()->petMultiplier = 100;  // owned, not equipped
    auto* c = w->CreateObject("c", pets);
    auto* cp = c->AddComponent<PetController>();
    cp->petMultiplier = 2;
    cp->petEquiped = true;
    c->SetActive(false);  // inactive ones count too
    w.Step(1);
    w.Advance(5.0);
    // 5 from a plus 2 from the inactive c; the 100 of b stays out. The tick is then 10 + 7, giving
    // 1017.
    EXPECT_FLOAT_EQ(gm->petMultiplier, 7);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1017);
}

TEST_F(GameManagerTest, WinOperations) {
    Build();
    // Starts at a value no win count here takes, so a callback that never fired cannot pass.
    int seen = -1;
    gm->OnWinsChanged.Subscribe([&](int v) { seen = v; });
    gm->AddWin();
    EXPECT_EQ(gm->Wins, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 100);
    gm->Wins = 60;
    gm->MaxJumpHeight = 700;
    gm->ApplyWinBonus(-50);
    EXPECT_EQ(gm->Wins, 10);
    EXPECT_EQ(seen, 10);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 700);  // a bonus does not reset the height
}

TEST_F(GameManagerTest, JumpAndHeightBonuses) {
    Build();
    gm->ApplyJumpBonus(2);
    EXPECT_EQ(gm->MaxJumpCount, 5);
    EXPECT_EQ(gm->JumpsLeft, 5);
    gm->ApplyHeightBonus(500, false);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1500);
    // Without a HUD every call logs its error and the state still changes.
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "GameManager: UIManager.Instance не найден."));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "GameManager: PlayerUIManager.Instance не найден."));
}

TEST_F(GameManagerTest, WalkingOffAnEdgeStartsASeriesAndLandingRefills) {
    Build();
    player->transform().SetPosition({0, 2, 0});
    player->isGrounded = true;  // a bare controller runs no ground test; it starts in the air
    // Set below the maximum so that the refill on landing is visible, and so that the later check
    // shows walking off the edge spends no jump.
    gm->JumpsLeft = 1;
    w.Step(1);
    EXPECT_FALSE(gm->isJumpSessionActive);
    player->isGrounded = false;
    w.Step(1);
    EXPECT_TRUE(gm->isJumpSessionActive);
    // Heights are counted at 100 per metre: y = 2 gives 200, and y = 5 gives 500 below.
    EXPECT_FLOAT_EQ(gm->jumpSessionMaxHeight, 200);
    player->transform().SetPosition({0, 5, 0});
    w.Step(1);
    EXPECT_FLOAT_EQ(gm->jumpSessionMaxHeight, 500);
    EXPECT_FLOAT_EQ(gm->CurrentHeight(), 500);
    EXPECT_EQ(gm->JumpsLeft, 1);
    player->isGrounded = true;
    w.Step(1);
    EXPECT_FALSE(gm->isJumpSessionActive);
    EXPECT_EQ(gm->JumpsLeft, gm->MaxJumpCount);
}

TEST_F(GameManagerTest, MissingPlayerControllerStopsGrowth) {
    Build(false);
    w.Step(1);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "GameManager: PlayerController"));
    // Longer than one 5 s interval, so a growth routine that was still running would have reached
    // 1010.
    w.Advance(6.0);
    EXPECT_FLOAT_EQ(gm->MaxJumpHeight, 1000);
}

TEST_F(GameManagerTest, DuplicateDestroysItsOwnObject) {
    Build();
    auto* second = w->CreateObject("Second")->AddComponent<GameManager>();
    (void)second;
    w.Step(1);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(w->Find("Second"), nullptr);
}
