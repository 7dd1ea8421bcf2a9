// The rooftop finale in the default city: up on the tallest roof, the fall through the
// obstacles played with taps on the power panel, and back to normal play.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelObstaclesDestroy.h"
#include "finale/PostLevelPowerAdjust.h"
#include "finale/PostLevelWinZone.h"
#include "platform/core/GameObject.h"
#include "player/PlayerController.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

constexpr const char* kButton = "FinaleCanvas/PowerPanel/PostLevelButton";

// Reads the win count from disk, not from the running game. It takes "wins" from the first nested
// object that has it, else from the top level: {"a":{"wins":1}} gives 1 and {"wins":2} gives 2.
// The negative results tell failures apart: -1 for no readable file, -2 for invalid JSON, -3 for
// no such key.
int SavedWins(const CityScenario& city) {
    std::ifstream in(city.dataDir() / "gamesave.json");
    if (!in) return -1;
    // The false argument turns off exceptions, so a half-written or broken file yields a discarded
    // value that the next line can test.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return -2;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_object() && it->contains("wins")) return (*it)["wins"].get<int>();
    return j.value("wins", -3);
}

TEST(FinaleScenario, TheTallestRoofLeadsThroughTheFinaleBackToNormalPlay) {
    CityScenario city;
    // A win first, so there is a save to keep.
    GameObject* instant = city->Find("InstantWinZone");
    ASSERT_NE(instant, nullptr);
    city.Teleport(instant->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.game()->Wins == 1; }, 3));
    city.Advance(1.5);
    ASSERT_EQ(SavedWins(city), 1);

    auto* zone = city->FindObjectOfType<PostLevelWinZone>();
    ASSERT_NE(zone, nullptr) << "the finale zone is on a roof";
    // The controller's object stays inactive until the finale starts, so the search has to include
    // inactive objects. Its active state is what the test later uses to see the finale begin and
    // end.
    auto* c = city->FindObjectOfType<PostLevelController>(true);
    ASSERT_NE(c, nullptr);
    PostLevelPowerAdjust* slider = c->powerAdjust.Get();
    ASSERT_NE(slider, nullptr);
    float tallest = 0;
    // A roof's height is the building's y plus the vertical scale of its Body. A building at 0
    // with a Body of 40 gives 40, and the zone must then lie between 40.5 and 42.5.
    for (GameObject* b : city->Find("City/Buildings")->children())
        tallest = std::max(tallest, b->transform().position().y + b->Find("Body")->transform().localScale().y);
    EXPECT_NEAR(zone->transform().position().y, tallest + 1.5f, 1.0f) << "on the tallest building";

    // The climb is the automation's teleport; from here on only taps.
    city.Teleport(zone->transform().position() + Vec3(0, -0.5f, 0));
    ASSERT_TRUE(city.AdvanceUntil([&] { return c->gameObject().activeSelf(); }, 3));
    EXPECT_FALSE(city.CanPlay());
    int hard = 0, soft = 0;
    for (int encounter = 0; encounter < 5; ++encounter) {
        // The wait ends either on a new encounter or on the end of the finale, and the check after
        // it tells the two apart. Without the second condition the last pass would sit out the
        // full 15 seconds.
        if (!city.AdvanceUntil([&] { return (c->isSlowingTime && slider->isOscillating) || !c->gameObject().activeSelf(); }, 15))
            break;
        if (!c->gameObject().activeSelf()) break;
        ASSERT_TRUE(city.IsShown(kButton));
        // The second encounter is missed on purpose: stopped near an end.
        const bool aimHard = encounter != 1;
        ASSERT_TRUE(city.AdvanceUntil(
            [&] {
                // The hard shot is pressed while the slider is still rising, a little below 0.5,
                // because it may travel further during the frames in which the click is handled.
                const float v = slider->SliderValue();
                return aimHard ? (slider->direction > 0 && v > 0.44f && v < 0.5f) : (v < 0.15f);
            },
            10));
        ASSERT_TRUE(city.Click(kButton));
        EXPECT_FALSE(slider->isOscillating);
        (slider->actualPower >= 0.8f ? hard : soft)++;
    }
    // With five encounters at most and one missed on purpose, four can be hard; the test tolerates
    // one of those falling short.
    EXPECT_GE(hard, 3);
    EXPECT_EQ(soft, 1);
    ASSERT_TRUE(city.AdvanceUntil([&] { return !c->gameObject().activeSelf(); }, 20)) << "the finale ends";
    EXPECT_TRUE(c->isFinished);
    int shattered = 0;
    // Each flag adds 0 or 1, so the sum counts obstacles. Inactive ones are searched too, since
    // the finale is over by now.
    for (PostLevelObstaclesDestroy* o : city->FindObjectsOfType<PostLevelObstaclesDestroy>(true)) shattered += o->isDestroying;
    EXPECT_EQ(shattered, hard + soft) << "every obstacle met was shattered or knocked away";

    // Normal play: time, the fixed step, controls, the HUD, feet on the street.
    city.Advance(2);
    // The encounters slow time, so both the time scale and the physics step must be back at their
    // normal values.
    EXPECT_EQ(city->time.timeScale, 1.0);
    EXPECT_DOUBLE_EQ(city->time.fixedDeltaTime, 0.02);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.player()->IsGrounded(); }, 5));
    EXPECT_LT(city.playerPosition().y, 1.0f) << "down on the street";
    EXPECT_TRUE(city.CanPlay());
    EXPECT_TRUE(city.IsShown("HUD/JumpsCounter"));
    EXPECT_TRUE(city.IsShown("HUD/SettingsButton"));
    EXPECT_FALSE(city.IsShown("FinaleCanvas/PowerPanel"));
    const Vec3 before = city.playerPosition();
    city.Hold("w", 1.0);
    EXPECT_GT(glm::length(city.playerPosition() - before), 1.0f) << "walks again";
    // The count is still the one from the instant win at the start, so neither the finale nor the
    // landing added to it.
    EXPECT_EQ(city.game()->Wins, 1) << "the finale grants no wins of its own";

    // The new world has only the files to go by, so this shows that the finale left the save
    // usable for a fresh start.
    city.Relaunch();
    EXPECT_EQ(SavedWins(city), 1) << "the save is intact";
    ASSERT_NE(city.game(), nullptr);
    EXPECT_TRUE(city.CanPlay());
}

}  // namespace
}  // namespace sky::test
