/*
 * Fires shots and a bomb in a small physics scene and checks how they fly, what stops them and
 * what they leave behind. Most cases go through Shoot, which instantiates a template facing along
 * the flight and calls Initialize; time then moves only when the test steps the world. A shot that
 * ends destroys its object, so tests hold it through a Ref, which turns false at that point, and
 * read kills from the death controller's count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/HazardTemplates.h"
#include "hazards/BombShadow.h"
#include "HazardScene.h"
#include "platform/physics/BoxCollider.h"

namespace sky::test {
namespace {

class BulletTest : public HazardScene {};

TEST_F(BulletTest, TheFlightFollowsTheDraggedForwardTravelAndAnIndependentFall) {
    BulletController* b = Shoot(content::BuildGunBullet, Vec3(0, 50, -100), Vec3(0, 0, -1), 10, 9.8f, 1000);
    b->drag = 0.05f;
    const double t = 2;
    const Vec3 p = b->PositionAt(t);
    // Forward travel is speed times time, shrunk by exp(-drag * t): 10 * 2 * exp(-0.1) is about
    // 18.1, so z ends near -118.1. The fall ignores drag: 50 - 19.6 gives y 30.4.
    const double forward = 10 * std::exp(-0.05 * t) * t;
    EXPECT_NEAR(p.z, -100 - forward, 1e-3);
    EXPECT_NEAR(p.y, 50 - 0.5 * 9.8 * t * t, 1e-3);
    EXPECT_NEAR(p.x, 0, 1e-5);
}

TEST_F(BulletTest, AFastShotStopsAtAThinWallInsteadOfPassingThroughIt) {
    Wall(Vec3(0, 1, 20), Vec3(4, 4, 0.05f));
    // 300 m/s is five metres a frame: a stepped shot would never touch 5 cm of wall.
    BulletController* b = Shoot(content::BuildGunBullet, Vec3(0, 1, 10), Vec3(0, 0, 1), 300);
    Ref<GameObject> shot(&b->gameObject());
    Vec3 last = b->transform().position();
    for (int i = 0; i < 10 && shot; ++i) {
        // Read before the step, because the step may destroy the shot and its transform with it.
        last = shot->transform().position();
        tw.Step();
    }
    EXPECT_FALSE(shot) << "the wall ended it";
    EXPECT_LT(last.z, 20.0f) << "it never got past the wall";
}

TEST_F(BulletTest, AShotAtAStandingPlayerKillsOnceAndIsGone) {
    const int before = Deaths();
    BulletController* b = Shoot(content::BuildGunBullet, Vec3(0, 1, -10), Vec3(0, 0, 1), 12);
    Ref<GameObject> shot(&b->gameObject());
    tw.Advance(2);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Deaths(), before + 1);
    EXPECT_EQ(tw.log().Count("BulletController: попадание в игрока"), 1);
}

TEST_F(BulletTest, AShotFliesOnThroughTheBossFlightVolumeAndKillsThePlayerBehindIt) {
    GameObject* zone = tw->CreateObject("FlightZone");
    zone->tag = "FlyingZone";
    // The trigger spans z -7 to -3, squarely across the path from z -12 to the player at the
    // origin.
    zone->transform().SetPosition(Vec3(0, 1, -5));
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = Vec3(6, 6, 4);
    box->isTrigger = true;
    const int before = Deaths();
    Shoot(content::BuildGunBullet, Vec3(0, 1, -12), Vec3(0, 0, 1), 8);
    tw.Advance(2.5);
    EXPECT_EQ(Deaths(), before + 1);
}

TEST_F(BulletTest, AShotThatMissesIsRemovedAtItsMaximumDistance) {
    // At 10 units a second the shot has gone about 4 units after 0.4 s and would be near 7 after
    // 0.7 s, so the limit of 5 falls between the two checks.
    BulletController* b = Shoot(content::BuildGunBullet, Vec3(20, 1, 0), Vec3(1, 0, 0), 10, 0, 5);
    Ref<GameObject> shot(&b->gameObject());
    tw.Advance(0.4);
    EXPECT_TRUE(shot);
    tw.Advance(0.3);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(BulletTest, TheModelTurnLeavesTheFlightDirectionAlone) {
    struct Case {
        ForwardAxis axis;
        Vec3 modelForward;  // where the model's forward points after the turn
    };
    // The flight is along +z, and the turn brings the named model axis onto it. Right, for
    // example, swings the model's +x to +z, which carries its forward to -x.
    const Case cases[] = {
        {ForwardAxis::Forward, {0, 0, 1}},       {ForwardAxis::Right, {-1, 0, 0}},
        {ForwardAxis::BackwardForward, {0, 0, -1}}, {ForwardAxis::BackwardRight, {1, 0, 0}},
        {ForwardAxis::Up, {0, -1, 0}},           {ForwardAxis::BackwardUp, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        GameObject* g = tw->Instantiate(content::BuildGunBullet, Vec3(50, 10, 0), Quat(1, 0, 0, 0));
        auto* b = g->GetComponent<BulletController>();
        // Set before Initialize, since the turned pose is checked right after that call with no
        // step between.
        b->bulletForwardAxis = c.axis;
        b->Initialize(10, 100, 0, 0);
        const Vec3 f = g->transform().forward();
        EXPECT_NEAR(glm::length(f - c.modelForward), 0, 1e-4) << static_cast<int>(c.axis);
        EXPECT_NEAR(glm::length(b->movementDirection - Vec3(0, 0, 1)), 0, 1e-5);
        tw->Destroy(g);
    }
}

TEST_F(BulletTest, ABombReleasedAboveThePlayerMarksTheGroundUnderThePlayer) {
    GameObject* g = tw->Instantiate(content::BuildBomb, Vec3(0, 12, 0), math::Euler(90, 0, 0));
    g->GetComponent<BulletController>()->Initialize(2, 40, 9.8f, 0.05f);
    tw.Step(2);
    auto* shadow = g->GetComponent<BombShadow>();
    ASSERT_TRUE(shadow->shadowPositioned);
    GameObject* marker = shadow->shadowInstance.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    // The floor's top is y 0 and the player's head is near 1.9, so 0.1 can only be the floor.
    EXPECT_NEAR(marker->transform().position().y, 0.1f, 0.02f) << "on the floor, not on the player's head";
    EXPECT_NEAR(marker->transform().position().x, 0, 0.01f);
    Ref<GameObject> mark(marker);
    tw.Advance(2);
    EXPECT_FALSE(mark) << "the marker goes with its bomb";
}

}  // namespace
}  // namespace sky::test
