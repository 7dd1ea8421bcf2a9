/*
 * Follows the delayed camera reset along its timeline: a wait of 0.1 s, the turn to yaw 90 and
 * pitch 10, a short pause with the camera disabled, and the end of the routine. Tests advance time
 * to points between these stages and check the camera's and the input manager's angles. Later
 * tests overlap two resets or let the game manager start one.
 */
#include "core/GameManager.h"
#include "player/PlayerController.h"
#include "player/camera/CameraScene.h"

namespace sky::test {
namespace {

TEST_F(CameraTest, DelayedResetTurnsTheViewAndThePlayersAnglesAfterATenthOfASecond) {
    Build(true, Vec3(0, 3, -6), Vec3(20, 30, 0));
    w.Step();
    cam->SetRotation(-40, 60);
    RoutineHandle h = cam->ResetCameraWithDelay();
    EXPECT_TRUE(h);
    w.Advance(0.08);
    EXPECT_FLOAT_EQ(cam->currentYaw, -40);
    EXPECT_TRUE(cam->enabled());

    w.Advance(0.04);  // past 0.1 s: turned, and held still for a moment
    EXPECT_FLOAT_EQ(cam->currentYaw, 90);
    EXPECT_FLOAT_EQ(cam->currentPitch, 10);
    ExpectNear(cam->offset, OrbitOffset(90, 10, 5));
    // The input manager holds its own yaw and pitch, which have to agree with the camera's after
    // the reset.
    EXPECT_FLOAT_EQ(input->cameraYaw, 90);
    EXPECT_FLOAT_EQ(input->cameraPitch, 10);
    EXPECT_FALSE(cam->enabled());

    // At 0.18 s the camera is on again while the routine still runs; by 0.24 s it has ended.
    w.Advance(0.06);
    EXPECT_TRUE(cam->enabled());
    EXPECT_TRUE(cam->IsRoutineRunning(h));
    w.Advance(0.06);
    EXPECT_FALSE(cam->IsRoutineRunning(h));
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(90, 10, 5));
}

TEST_F(CameraTest, DelayedResetIsNotClampedAndKeepsADisabledCameraDisabled) {
    Build(true, Vec3(0, 3, -6), Vec3(20, 0, 0), false);
    w.Step();
    cam->resetPitch = 85;  // beyond maxPitch
    cam->SetEnabled(false);
    cam->ResetCameraPosition();
    w.Advance(0.5);
    EXPECT_FLOAT_EQ(cam->currentPitch, 85);
    EXPECT_FALSE(cam->enabled());
}

TEST_F(CameraTest, AResetStartedDuringAnotherLeavesTheCameraOn) {
    Build();
    w.Step();
    cam->ResetCameraWithDelay();
    // The second reset starts at 0.04 s, so its own 0.1 s wait ends at 0.14 s.
    w.Advance(0.04);
    // Its own look at "enabled" would fall inside the first one's pause.
    cam->ResetCameraWithDelay();
    w.Advance(1);
    EXPECT_TRUE(cam->enabled());

    cam->ResetCameraWithDelay();
    w.Advance(0.12);
    ASSERT_FALSE(cam->enabled());  // inside the pause
    cam->ResetCameraWithDelay();   // takes over and gives the camera back at once
    EXPECT_TRUE(cam->enabled());
    w.Advance(1);
    EXPECT_TRUE(cam->enabled());
    EXPECT_FLOAT_EQ(cam->currentYaw, 90);
}

TEST_F(CameraTest, GameStartAsksForTheDelayedReset) {
    Build();
    GameObject* g = w->CreateObject("GameManager");
    auto* gm = g->AddComponent<GameManager>();
    gm->playerController = player->AddComponent<PlayerController>();
    // Nothing here calls the reset directly; 0.3 s covers the game manager's start and the wait of
    // 0.1 s.
    w.Advance(0.3);
    EXPECT_FLOAT_EQ(cam->currentYaw, 90);
    EXPECT_FLOAT_EQ(cam->currentPitch, 10);
    EXPECT_FLOAT_EQ(input->cameraYaw, 90);
    EXPECT_TRUE(cam->enabled());
}

}  // namespace
}  // namespace sky::test
