// The start of the default city: what the player sees first, and the pieces around the
// start pad placed so that no ordinary move sets off another one.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Storage.h"
#include "progression/WinController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSaveManager.h"
#include "save/GameSavePoint.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

Bounds TriggerBounds(GameObject& g) {
    auto* box = g.GetComponent<BoxCollider>();
    return box ? Bounds(g.transform().position() + box->center, box->size) : Bounds(g.transform().position(), Vec3(0));
}

// Grown by the player's reach on every side: a capsule standing at a point touches
// what lies within its radius of it.
bool Reaches(const Bounds& b, const Vec3& p, float margin) {
    Bounds grown(b.center, b.extents * 2.0f + Vec3(margin * 2));
    return grown.Contains(p);
}

TEST(StartLayoutScenario, TheFirstViewLooksUpTheAvenueAndForwardWalksUpIt) {
    CityScenario city;
    city.Advance(1.0);  // past the camera's delayed reset
    GameObject* camera = city.Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->transform().forward().z, 0.9f) << "the avenue runs along +Z";
    EXPECT_LT(camera->transform().position().z, city.playerPosition().z) << "from behind the player";
    const Vec3 before = city.playerPosition();
    city.Hold("w", 1.0);
    EXPECT_GT(city.playerPosition().z - before.z, 1.0f);
}

TEST(StartLayoutScenario, TheSpawnTheWinTeleportTheLoadPointAndTheSaveCubesSitApart) {
    CityScenario city;
    const Vec3 spawn = city.playerPosition();
    std::vector<GameLoadPoint*> loads = city->FindObjectsOfType<GameLoadPoint>();
    ASSERT_EQ(loads.size(), 1u);
    const Bounds load = TriggerBounds(loads[0]->gameObject());
    EXPECT_TRUE(load.Contains(spawn + Vec3(0, 1, 0))) << "the start pad's load point takes the player at the start";
    EXPECT_FALSE(loads[0]->useSimpleCheckpoint) << "it does the full load";

    std::vector<Bounds> cubes;
    for (GameSavePoint* p : city->FindObjectsOfType<GameSavePoint>()) {
        cubes.push_back(TriggerBounds(p->gameObject()));
        ASSERT_NE(p->gameObject().FindChild("Cube"), nullptr) << p->gameObject().name;
        EXPECT_NE(p->gameObject().FindChild("Cube")->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_NE(p->gameObject().FindChild("Sparkle"), nullptr);
        EXPECT_FALSE(Reaches(load, p->transform().position(), 1)) << p->gameObject().name;
    }
    ASSERT_GE(cubes.size(), 2u);
    for (const Bounds& c : cubes) EXPECT_FALSE(Reaches(c, spawn, 1));

    for (WinController* zone : city->FindObjectsOfType<WinController>()) {
        ASSERT_TRUE(zone->teleportLocation);
        const Vec3 to = zone->teleportLocation->transform().position();
        EXPECT_FALSE(Reaches(load, to, 1)) << "a win must not send the player into the load point";
        for (const Bounds& c : cubes) EXPECT_FALSE(Reaches(c, to, 1));
        EXPECT_GT(glm::length(to - spawn), 3.0f);
    }
}

// A win's teleport lands on open ground: no checkpoint, no load, no second offer.
TEST(StartLayoutScenario, AWinLandsThePlayerWhereNothingElseGoesOff) {
    CityScenario city;
    city.Advance(2.5);  // the save cubes' grace is over, so a touch would count
    WinController* zone = city->FindObjectsOfType<WinController>().front();
    city.Teleport(zone->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, 5));
    city.Advance(1);
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    // The choice of the location at the start wrote the only checkpoint there is.
    auto checkpoint = GameSaveManager::Instance()->GetCurrentCheckpoint();
    EXPECT_TRUE(!checkpoint || checkpoint->saveCubeName.empty()) << "no save cube touched";
    ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/NoButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, 5));
    const int wins = city.game()->Wins;
    city.Advance(4);  // past the load points' cooldown: still nothing fires
    EXPECT_EQ(city.game()->Wins, wins);
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    EXPECT_TRUE(city.CanPlay());
}

}  // namespace
}  // namespace sky::test
