#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// The harness itself: a first start plays, input reaches the player, and a relaunch
// starts a fresh world on the same folder.
TEST(StartScenario, AFirstStartPlaysAndWalksForwards) {
    CityScenario city;
    ASSERT_NE(city.game(), nullptr);
    EXPECT_TRUE(city.CanPlay());
    const Vec3 before = city.playerPosition();
    city.Hold("w", 1.0);
    EXPECT_GT(glm::length(city.playerPosition() - before), 1.0f) << "W walks the player";
}

TEST(StartScenario, ARelaunchKeepsTheDataDirectory) {
    CityScenario city;
    const auto dir = city.dataDir();
    city.Relaunch();
    EXPECT_EQ(city.dataDir(), dir);
    EXPECT_EQ(city.tw().dataDir(), dir);
    ASSERT_NE(city.game(), nullptr);
    EXPECT_TRUE(city.CanPlay());
}

}  // namespace
}  // namespace sky::test
