#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "bots/BotBehavior.h"
#include "content/BotBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "player/PlayerInputManager.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// The bots of the city's west district, and the street crossing they appear on.
Vec3 WestCrossing() {
    for (const content::BotDistrict& d : content::DefaultBotDistricts())
        if (d.name == "West") return d.spawnPoint;
    ADD_FAILURE() << "no west district";
    return Vec3(0);
}

std::vector<BotBehavior*> Bots(CityScenario& city) { return city->FindObjectsOfType<BotBehavior>(); }

BotBehavior* BotIn(CityScenario& city, BotState state) {
    for (BotBehavior* b : Bots(city))
        if (b->currentState == state) return b;
    return nullptr;
}

TEST(BotScenario, TheDistrictsHaveBotsWalkingFromTheStart) {
    CityScenario city;
    EXPECT_EQ(Bots(city).size(), content::DefaultBotDistricts().size()) << "one bot per district at once";
    city.Advance(3.0);
    int walking = 0;
    for (BotBehavior* b : Bots(city)) walking += glm::length(b->transform().position() - b->startPosition) > 0.5f;
    EXPECT_GE(walking, 1);
    EXPECT_TRUE(city.CanPlay()) << "no bot comes near the start";
}

TEST(BotScenario, ABotCatchesAStandingPlayerAndTheDeathOverlayFollowsOnce) {
    CityScenario city;
    city.TouchFirstSaveCube();
    city.Teleport(WestCrossing());
    city.Step();
    const int deathsBefore = CityScenario::DeathCount();
    ASSERT_TRUE(city.AdvanceUntil([&] { return BotIn(city, BotState::Capturing) != nullptr; }, 40)) << "nobody came";
    EXPECT_FALSE(city.CanPlay()) << "caught: the player freezes";
    EXPECT_FALSE(city.IsShown("DeathOverlay")) << "the capture view comes first";
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("DeathOverlay"); }, 3));
    EXPECT_EQ(CityScenario::DeathCount(), deathsBefore + 1);
    EXPECT_FALSE(city.input()->controlsEnabled) << "behind the overlay the controls stay off";
    city.Advance(6.0);  // bots still around the player: none hands over a second death
    EXPECT_EQ(CityScenario::DeathCount(), deathsBefore + 1);

    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("RespawnButton"); }, 3));
    ASSERT_TRUE(city.Click("RespawnButton"));
    city.Step(5);
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    EXPECT_TRUE(city.CanPlay());
    EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint());
    EXPECT_LT(glm::length(city.playerPosition() - city.Find("SaveCube (1)")->transform().position()), 3.0f)
        << "back at the checkpoint";
}

// The movement key that runs most directly away from `from`, as the camera sees it.
std::string KeyAwayFrom(CityScenario& city, const Vec3& from) {
    const Camera* cam = Camera::main();
    Vec3 f = cam ? cam->transform().forward() : Vec3(0, 0, 1);
    f.y = 0;
    f = glm::normalize(f);
    const Vec3 right(f.z, 0, -f.x);
    Vec3 away = city.playerPosition() - from;
    away.y = 0;
    const std::pair<const char*, Vec3> keys[] = {{"w", f}, {"s", -f}, {"d", right}, {"a", -right}};
    const char* best = "w";
    float score = -2;
    for (const auto& [key, dir] : keys)
        if (glm::dot(dir, away) > score) {
            score = glm::dot(dir, away);
            best = key;
        }
    return best;
}

TEST(BotScenario, ThePlayerClimbsAwayAndTheBotGivesUp) {
    CityScenario city;
    // Up the street from the crossing, where a patrolling bot notices the player from afar.
    city.Teleport(WestCrossing() + Vec3(0, 0, 28));
    city.Step(2);
    const int deathsBefore = CityScenario::DeathCount();  // leaving the start area may already have counted one
    BotBehavior* chaser = nullptr;
    ASSERT_TRUE(city.AdvanceUntil([&] { return (chaser = BotIn(city, BotState::Chasing)) != nullptr; }, 90));
    Ref<BotBehavior> bot(chaser);
    // Running off and jumping up, and up again, while the bot runs in below.
    const std::string key = KeyAwayFrom(city, chaser->transform().position());
    city.KeyDown(key);
    float highest = 0, farthest = 0;
    bool gaveUp = false;
    auto watch = [&] {
        city.Step();
        highest = std::max(highest, city.playerPosition().y);
        if (BotBehavior* b = bot.Get()) {
            farthest = std::max(farthest, glm::length(b->transform().position() - city.playerPosition()));
            gaveUp |= b->currentState == BotState::Patrolling;
        }
    };
    for (int jump = 0; jump < 3 && !gaveUp; ++jump) {
        city.Press("space");
        for (int i = 0; i < 24; ++i) watch();
    }
    for (int i = 0; i < 150 && !gaveUp; ++i) watch();
    city.KeyUp(key);
    EXPECT_TRUE(gaveUp) << "the player rose to " << highest << " m, at most " << farthest << " m from the bot";
    EXPECT_GT(highest, 15.0f) << "it was the climb that lost the bot";
    EXPECT_EQ(CityScenario::DeathCount(), deathsBefore) << "nobody was caught";
}

// Relaunched in the capture view (before the death is handed over) or behind the death
// overlay (the flag set): the new start has no flag, and its bots catch into a death of their own.
class BotRelaunch : public ::testing::TestWithParam<bool> {};

TEST_P(BotRelaunch, ARelaunchDuringACaptureLeavesNoStuckFlag) {
    const bool behindTheOverlay = GetParam();
    CityScenario city;
    city.TouchFirstSaveCube();
    city.Teleport(WestCrossing());
    ASSERT_TRUE(city.AdvanceUntil([&] { return BotIn(city, BotState::Capturing) != nullptr; }, 40));
    if (behindTheOverlay)
        ASSERT_TRUE(city.AdvanceUntil([&] { return BotBehavior::IsLoadingCheckpoint(); }, 3)) << "the capture hands over";
    else
        ASSERT_FALSE(BotBehavior::IsLoadingCheckpoint());

    city.Relaunch();
    EXPECT_FALSE(BotBehavior::IsLoadingCheckpoint()) << "nothing is loading in the new start";
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    city.Advance(2.5);
    city.Teleport(WestCrossing());
    city.Step();
    const int deathsBefore = CityScenario::DeathCount();
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("DeathOverlay"); }, 45));
    EXPECT_EQ(CityScenario::DeathCount(), deathsBefore + 1);
    EXPECT_TRUE(BotBehavior::IsLoadingCheckpoint());
}

INSTANTIATE_TEST_SUITE_P(Moments, BotRelaunch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BehindTheOverlay" : "InTheCaptureView"; });

}  // namespace
}  // namespace sky::test
