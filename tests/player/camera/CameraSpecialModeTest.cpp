/*
 * Tests the special view, in which the camera keeps a fixed offset and orientation relative to the
 * target instead of orbiting it. Enabling it saves the orbit and blocks the player's camera input;
 * disabling gives both back. The temporary zoom works on top of this mode by lengthening the same
 * offset, and the save and lock calls fill that offset from the camera's present pose. Tests step
 * at least one frame before setting a rotation, since the first frame reads yaw and pitch from the
 * camera's transform.
 */
#include "player/camera/CameraScene.h"

namespace sky::test {
namespace {

const Quat kSpecialRotation = math::Euler(10, 0, 0);

// The held pitch is 10 degrees, while looking at the target from (0, 2, -5) would take atan(2 /
// 5), about 21.8 degrees, so the angle check tells the two apart. Moving the target to (8, 3, 1)
// must carry the camera to (8, 5, -4) with no turn.
TEST_F(CameraTest, SpecialViewHoldsItsOffsetAndOrientationAndDoesNotLookAtTheTarget) {
    Build();
    w.Step();
    cam->SetRotation(30, 15);
    cam->EnableSpecialModeCamera();
    EXPECT_TRUE(cam->IsInSpecialMode());
    EXPECT_TRUE(input->isCameraControlDisabled);
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + Vec3(0, 2, -5));
    EXPECT_LT(AngleBetween(CameraRotation(), kSpecialRotation), 0.05f);

    player->transform().SetPosition(Vec3(8, 3, 1));
    w.Advance(2);
    ExpectNear(CameraPosition(), Vec3(8, 5, -4));
    EXPECT_LT(AngleBetween(CameraRotation(), kSpecialRotation), 0.05f);
}

TEST_F(CameraTest, SecondEnableKeepsTheFirstOrbitAndDisableRestoresIt) {
    Build();
    w.Step();
    cam->SetRotation(30, 15);
    cam->EnableSpecialModeCamera();
    // Changes made during the special mode must not reach the saved orbit, or the second enable
    // would replace 30, 15 and 5 with 100, 50 and 4.
    cam->SetRotation(100, 50);
    cam->SetZoom(4);
    cam->EnableSpecialModeCamera();
    EXPECT_FLOAT_EQ(cam->originalYaw, 30);
    EXPECT_FLOAT_EQ(cam->originalPitch, 15);
    EXPECT_FLOAT_EQ(cam->originalDistance, 5);
    w.Advance(1);

    cam->DisableSpecialModeCamera();
    EXPECT_FALSE(cam->IsInSpecialMode());
    EXPECT_FALSE(input->isCameraControlDisabled);
    EXPECT_FLOAT_EQ(cam->currentYaw, 30);
    EXPECT_FLOAT_EQ(cam->currentPitch, 15);
    EXPECT_FLOAT_EQ(cam->currentDistance, 5);
    // Current and desired distance are both restored; a desired distance left at 4 would pull the
    // camera in again after the switch.
    EXPECT_FLOAT_EQ(cam->desiredDistance, 5);
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(30, 15, 5));
}

TEST_F(CameraTest, SceneToggleSwitchesTheSpecialModeOnAndOff) {
    Build();
    w.Step();
    // Setting the field does nothing by itself: the next frame compares it with the previous value
    // and switches the mode on a difference.
    cam->testSpecialModeCamera = true;
    w.Step();
    EXPECT_TRUE(cam->IsInSpecialMode());
    EXPECT_TRUE(cam->previousTestSpecialModeCamera);
    cam->testSpecialModeCamera = false;
    w.Step();
    EXPECT_FALSE(cam->IsInSpecialMode());
    EXPECT_FALSE(cam->previousTestSpecialModeCamera);
}

TEST_F(CameraTest, SavedAndLockedPosesKeepTheCameraWhereItWas) {
    Build();
    w.Step();
    player->transform().SetPosition(Vec3(1, 0, 2));
    cam->transform().SetPosition(Vec3(4, 3, -1));
    cam->transform().SetEulerAngles(Vec3(-30, -45, 0));
    cam->SaveCurrentPositionAsSpecialMode();
    // The offset is camera minus target: (4, 3, -1) - (1, 0, 2) = (3, 3, -3). Angles read back in
    // the 0 to 360 range, so -30 becomes 330 and -45 becomes 315.
    ExpectNear(cam->specialModeOffset, Vec3(3, 3, -3));
    EXPECT_NEAR(cam->specialModePitch, 330, 1e-2);
    EXPECT_NEAR(cam->specialModeYaw, 315, 1e-2);
    EXPECT_NEAR(cam->specialModeRoll, 0, 1e-2);

    // Wipes the saved pose, so the checks below can pass only if the lock call writes it again.
    cam->SetSpecialModeOffset(Vec3(0), 0, 0, 0);
    cam->LockCurrentCameraSettings();
    ExpectNear(cam->specialModeOffset, Vec3(3, 3, -3));
    EXPECT_NEAR(cam->specialModePitch, 330, 1e-2);
    EXPECT_NEAR(cam->specialModeYaw, 315, 1e-2);
    const Quat held = CameraRotation();
    cam->EnableSpecialModeCamera();
    w.Advance(1);
    ExpectNear(CameraPosition(), Vec3(4, 3, -1));
    EXPECT_LT(AngleBetween(CameraRotation(), held), 0.05f);
}

TEST_F(CameraTest, TemporaryZoomRunsInUnscaledTimeAtTimeScaleZero) {
    Build();
    w.Step();
    cam->EnableSpecialModeCamera();
    w.Advance(2);
    const Vec3 near = TargetPosition() + Vec3(0, 2, -5);
    ExpectNear(CameraPosition(), near);

    w->time.timeScale = 0;
    cam->ActivateTemporaryZoom();
    EXPECT_TRUE(cam->isTemporaryZoomActive);
    EXPECT_TRUE(cam->isZoomingOut);
    ExpectNear(cam->originalSpecialModeOffset, Vec3(0, 2, -5));
    // The offset keeps its direction and grows by 10 m: its length is sqrt(29), about 5.39, so the
    // factor is about 2.86 and the result about (0, 5.71, -14.28).
    const Vec3 zoomed = Vec3(0, 2, -5) * ((glm::length(Vec3(0, 2, -5)) + 10) / glm::length(Vec3(0, 2, -5)));
    ExpectNear(cam->specialModeOffset, zoomed);
    w.Advance(4);
    ExpectNear(CameraPosition(), TargetPosition() + zoomed, 0.05f);

    cam->ReturnFromTemporaryZoom();
    EXPECT_FALSE(cam->isZoomingOut);
    // The offset jumps back at once, but the active flag stays set until the camera itself has
    // come back.
    ExpectNear(cam->specialModeOffset, Vec3(0, 2, -5));
    w.Advance(1);
    EXPECT_TRUE(cam->isTemporaryZoomActive);  // returning slowly
    w.Advance(10);
    EXPECT_FALSE(cam->isTemporaryZoomActive);
    const Vec3 p = CameraPosition();
    EXPECT_LT(glm::length(Vec2(p.x - near.x, p.z - near.z)), 0.1f);
}

TEST_F(CameraTest, TemporaryZoomNeedsTheSpecialModeAndAZeroOffsetStaysFinite) {
    Build();
    w.Step();
    cam->ActivateTemporaryZoom();
    EXPECT_FALSE(cam->isTemporaryZoomActive);
    // Zero tolerance: a refused zoom must leave the offset exactly as it was.
    ExpectNear(cam->specialModeOffset, Vec3(0, 2, -5), 0);

    // A zero offset has no direction, and scaling it by (0 + 10) / 0 would spread NaN into the
    // camera's pose.
    cam->specialModeOffset = Vec3(0);
    cam->EnableSpecialModeCamera();
    cam->ActivateTemporaryZoom();
    EXPECT_TRUE(IsFinite(cam->specialModeOffset));
    w.Advance(1);
    EXPECT_TRUE(IsFinite(CameraPosition()));
    EXPECT_TRUE(IsFinite(CameraRotation()));
}

class TemporaryZoomSetting : public CameraTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(TemporaryZoomSetting, IsAtLeastOne) {
    Build();
    cam->SetTemporaryZoom(GetParam().first);
    EXPECT_FLOAT_EQ(cam->temporaryZoom, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemporaryZoomSetting,
                         ::testing::Values(std::pair{0.2f, 1.0f}, std::pair{1.0f, 1.0f}, std::pair{7.5f, 7.5f},
                                           std::pair{-3.0f, 1.0f}));

}  // namespace
}  // namespace sky::test
