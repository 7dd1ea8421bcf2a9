/*
 * Checks when the gun and bomb machines fire and how the gun sweeps. Machine builds either kind
 * with a fire point and a template from ShotLog, so a shot is just a recorded time and an empty
 * object, with no bullet physics involved. Each test picks a frame length that divides the firing
 * interval, then steps the world and compares the recorded times or the machine's own counters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/HazardTemplates.h"
#include "hazards/BombMachineController.h"
#include "hazards/GunMachineController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// Shots counted as they are made: a template that makes an empty object.
struct ShotLog {
    // World time of each shot, in firing order.
    std::vector<double> times;
    // The returned template keeps the address of this log and of the world, so both must stay in
    // place for as long as the machine can fire.
    Template Counting(World& w) {
        return [this, &w](World& world, GameObject* parent) {
            times.push_back(w.time.time);
            return world.CreateObject("Shot", parent);
        };
    }
};

// Fields are filled in after AddComponent and before the first step. A test that needs other
// settings must also set them before it advances the world.
template <class M>
M* Machine(TestWorld& tw, ShotLog& log) {
    GameObject* g = tw->CreateObject("Machine");
    GameObject* point = tw->CreateObject("FirePoint", g);
    auto* m = g->AddComponent<M>();
    m->firePoint = &point->transform();
    m->bulletPrefab = log.Counting(tw.world());
    return m;
}

TEST(MachineTest, ABurstFiresItsShotsPausesAndFiresAgainTheFrameAfterThePause) {
    TestWorld tw(0.1);
    ShotLog log;
    auto* gun = Machine<GunMachineController>(tw, log);
    gun->fireMode = FireMode::Burst;
    gun->fireRate = 2;
    gun->burstCount = 3;
    gun->burstDelay = 1;
    // time.time is still that of the last frame here, so the machine's first frame comes one 0.1 s
    // step later.
    const double first = tw->time.time + 0.1;  // the machine's first frame
    tw.Advance(2.25);
    // Two shots a second puts the burst at 0, 0.5 and 1.0. The one-second pause ends on the frame
    // at 2.0, the next shot leaves at 2.1, and a fifth would come after the window. The assert
    // also guards the indexing below.
    ASSERT_EQ(log.times.size(), 4u);
    const double expected[] = {0, 0.5, 1.0, 2.1};  // the pause ends at 2.0 without a shot
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(log.times[i] - first, expected[i], 1e-6) << "shot " << i;
}

TEST(MachineTest, AContinuousGunFiresOnItsFirstFrameThenAtItsRate) {
    TestWorld tw(0.05);
    ShotLog log;
    auto* gun = Machine<GunMachineController>(tw, log);
    gun->fireRate = 4;
    tw.Step();
    EXPECT_EQ(log.times.size(), 1u);
    tw.Advance(1.0);
    // Four shots a second is one every five frames, so the extra second adds four to the first.
    EXPECT_EQ(log.times.size(), 5u);
}

TEST(MachineTest, ABombMachineFiresOnlyWhileSwitchedOnAndRestartsAFreshBurst) {
    TestWorld tw(0.1);
    ShotLog log;
    auto* bombs = Machine<BombMachineController>(tw, log);
    bombs->fireMode = FireMode::Burst;
    bombs->fireRate = 2;
    tw.Advance(2);
    EXPECT_TRUE(log.times.empty()) << "off until StartFiring";
    bombs->StartFiring();
    tw.Step();
    EXPECT_EQ(log.times.size(), 1u) << "the first bomb leaves at the next frame";
    tw.Advance(0.5);
    EXPECT_EQ(bombs->currentBurstCount, 2);
    bombs->StopFiring();
    // StopFiring clears the burst count itself, without waiting for a frame.
    EXPECT_EQ(bombs->currentBurstCount, 0);
    tw.Advance(1);
    EXPECT_EQ(log.times.size(), 2u);
    bombs->StartFiring();
    tw.Step();
    EXPECT_EQ(log.times.size(), 3u) << "a fresh burst begins with a shot at once";
    EXPECT_EQ(bombs->currentBurstCount, 1);
}

TEST(MachineTest, TheSweepTurnsBetweenItsLimitsAboutTheFirePointsStartingPose) {
    TestWorld tw(0.1);
    ShotLog log;
    auto* gun = Machine<GunMachineController>(tw, log);
    gun->enableRotation = true;
    gun->rotationSpeed = 10;
    gun->maxRightAngle = 30;
    gun->maxLeftAngle = 20;
    gun->maxUpAngle = 5;
    gun->maxDownAngle = 5;
    float highest = -100, lowest = 100;
    // Ten degrees a second is one degree a frame. Going to 30 and back to -20 takes 80 frames, so
    // 120 reach both limits whichever side comes first.
    for (int i = 0; i < 120; ++i) {
        tw.Step();
        highest = std::max(highest, gun->currentRotationAngles.y);
        lowest = std::min(lowest, gun->currentRotationAngles.y);
        EXPECT_LE(std::abs(gun->currentRotationAngles.x), 5.0f + 1e-4f);
    }
    EXPECT_FLOAT_EQ(highest, 30);
    EXPECT_FLOAT_EQ(lowest, -20);
    // Yaw alone at zero pitch: the fire point looks sideways by the yaw.
    gun->currentRotationAngles = Vec3(0, 0, 0);
    gun->isRotatingUp = true;
    gun->isRotatingRight = true;
    // Zero limits hold the pitch at zero, so the angle measured below is yaw alone, about 3
    // degrees after three frames.
    gun->maxUpAngle = 0;
    gun->maxDownAngle = 0;
    tw.Step(3);
    const Vec3 f = gun->firePoint->forward();
    EXPECT_NEAR(math::SignedAngle(Vec3(0, 0, 1), f, Vec3(0, 1, 0)), gun->currentRotationAngles.y, 0.01f);
}

TEST(MachineTest, AMachineWithoutFirePointOrTemplateLogsAndNeverFires) {
    TestWorld tw(0.1);
    auto* gun = tw->CreateObject("Gun")->AddComponent<GunMachineController>();
    tw.Advance(2);
    EXPECT_TRUE(tw.log().Contains("GunMachineController: точка появления снаряда не указана!"));
    EXPECT_EQ(gun->shotsFired, 0);
    auto* bombs = tw->CreateObject("Bombs")->AddComponent<BombMachineController>();
    // Unlike the gun, a bomb machine is off until told to fire, so without this call the check
    // would prove nothing.
    bombs->StartFiring();
    tw.Advance(1);
    EXPECT_TRUE(tw.log().Contains("BombMachineController: точка появления снаряда не указана!"));
    EXPECT_EQ(bombs->shotsFired, 0);
}

}  // namespace
}  // namespace sky::test
