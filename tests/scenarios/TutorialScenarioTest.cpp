// The tutorial of the default city, played by a new player through the keyboard alone:
// follow the arrows off the start pad, across the street and up onto the first roof,
// where the first win is; the progress survives a relaunch, and once ended it never returns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <utility>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "progression/WinController.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"
#include "tutorial/TutorialBeacon.h"
#include "tutorial/TutorialManager.h"

namespace sky::test {
namespace {

TutorialManager& Tutorial() {
    TutorialManager* t = TutorialManager::Instance();
    EXPECT_NE(t, nullptr);
    return *t;
}

Vec3 ActivePoint() {
    TutorialManager& t = Tutorial();
    GameObject* p = t.activeTargetIndex < t.PointCount() ? t.tutorialPoints[t.activeTargetIndex].Get() : nullptr;
    return p ? p->transform().position() : Vec3(0);
}

// The movement keys held that walk most directly towards `to` as the camera sees it
// (one key, or two for a diagonal).
std::vector<std::string> KeysTowards(CityScenario& city, const Vec3& to) {
    const Camera* cam = Camera::main();
    Vec3 f = cam ? cam->transform().forward() : Vec3(0, 0, 1);
    f.y = 0;
    f = glm::normalize(f);
    const Vec3 right(f.z, 0, -f.x);
    Vec3 d = to - city.playerPosition();
    d.y = 0;
    std::vector<std::string> keys;
    const float ahead = glm::dot(d, f), side = glm::dot(d, right), len = glm::length(d);
    if (std::abs(ahead) > 0.35f * len) keys.push_back(ahead > 0 ? "w" : "s");
    if (std::abs(side) > 0.35f * len) keys.push_back(side > 0 ? "d" : "a");
    return keys;
}

// Walks with the keys towards the point until `reached` holds (re-aiming twice a second).
bool WalkUntil(CityScenario& city, const Vec3& to, const std::function<bool()>& reached, double maxSeconds) {
    const double end = city->time.unscaledTime + maxSeconds;
    while (!reached() && city->time.unscaledTime < end) {
        const std::vector<std::string> keys = KeysTowards(city, to);
        for (const auto& k : keys) city.tw().input().HoldKey(k);
        city.Advance(0.25);
        for (const auto& k : keys) city.tw().input().ReleaseKey(k);
    }
    city.Step();
    return reached();
}

int Reached() { return Tutorial().totalProgress; }

WinController* FirstRoofZone(CityScenario& city) {
    for (WinController* w : city->FindObjectsOfType<WinController>())
        if (w->winValue == 1) return w;
    return nullptr;
}

TEST(TutorialScenario, ANewPlayerFollowsTheArrowsToTheFirstRooftopWin) {
    CityScenario city;
    TutorialManager& t = Tutorial();
    ASSERT_EQ(t.PointCount(), 3);
    city.Step(2);
    EXPECT_TRUE(city.IsShown("HUD/TutorialNavigation"));
    EXPECT_EQ(city.TextOf("HUD/TutorialNavigation/Text"), t.instructions[0]);
    ASSERT_NE(t.tutorialBeacon.Get(), nullptr);
    EXPECT_GE(t.tutorialBeacon->arrows.size(), 3u) << "a trail from the pad to the first point";

    for (int point = 0; point < 2; ++point) {
        const Vec3 to = ActivePoint();
        ASSERT_TRUE(WalkUntil(city, to, [&] { return Reached() == point + 1; }, 20)) << "point " << point;
        city.Step(2);
        EXPECT_EQ(city.TextOf("HUD/TutorialNavigation/Text"), t.instructions[point + 1]) << "the next instruction";
    }
    // The roof: run at the tower and jump, and jump again in the air.
    WinController* zone = FirstRoofZone(city);
    ASSERT_NE(zone, nullptr);
    const Vec3 roof = zone->transform().position();
    const int winsBefore = city.game()->Wins;
    bool won = false;
    for (int attempt = 0; attempt < 4 && !won; ++attempt) {
        const std::vector<std::string> keys = KeysTowards(city, roof);
        for (const auto& k : keys) city.tw().input().HoldKey(k);
        city.Press("space");
        city.Advance(0.45);
        city.Press("space");
        won = city.AdvanceUntil([&] { return city.game()->Wins > winsBefore; }, 2.5);
        for (const auto& k : keys) city.tw().input().ReleaseKey(k);
        if (!won) city.AdvanceUntil([&] { return city.player()->IsGrounded(); }, 3);
    }
    ASSERT_TRUE(won) << "the first rooftop win, at " << city.playerPosition().x << ", " << city.playerPosition().y << ", "
                     << city.playerPosition().z;
    EXPECT_EQ(Reached(), 3) << "the chain ends on that roof";
    EXPECT_FALSE(city.IsShown("HUD/TutorialNavigation"));
    EXPECT_FALSE(city.IsShown(TutorialManager::kButtonName)) << "nothing left to show";
    EXPECT_FALSE(t.tutorialBeacon->arrowsVisible) << "and no arrows";
    for (const auto& a : t.tutorialBeacon->arrows) EXPECT_FALSE(a->activeSelf());
}

TEST(TutorialScenario, ProgressSurvivesARelaunchAndAnEndedTutorialNeverReturns) {
    CityScenario city;
    WalkUntil(city, ActivePoint(), [&] { return Reached() == 1; }, 20);
    ASSERT_EQ(Reached(), 1);
    city.Advance(1);
    city.Relaunch();
    city.Step(3);
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    EXPECT_EQ(Reached(), 1);
    EXPECT_EQ(Tutorial().PointCount(), 2) << "the reached point left the chain";
    EXPECT_EQ(Tutorial().tutorialPoints[0]->name, "TutorialPoint_Tower");
    EXPECT_EQ(city.TextOf("HUD/TutorialNavigation/Text"), "Cross the street to the tower");
    EXPECT_FALSE(city.IsShown("TutorialPoint_Plaza"));
    EXPECT_TRUE(city.CanPlay());

    // Off to another district: the tutorial ends for good, and stays ended.
    city.Teleport(Vec3(25, 0.5f, 100));
    city.Step(3);
    EXPECT_TRUE(Tutorial().isTutorialFinished);
    EXPECT_EQ(Tutorial().totalProgress, TutorialManager::kEnded);
    city.Advance(31);  // the autosave writes it
    city.Relaunch();
    city.Step(3);
    EXPECT_TRUE(Tutorial().isTutorialFinished);
    EXPECT_EQ(Tutorial().PointCount(), 0);
    EXPECT_FALSE(city.IsShown("HUD/TutorialNavigation"));
    EXPECT_FALSE(city.IsShown(TutorialManager::kButtonName));
    EXPECT_TRUE(city.CanPlay());
}

}  // namespace
}  // namespace sky::test
