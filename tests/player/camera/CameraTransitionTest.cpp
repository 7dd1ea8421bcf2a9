/*
 * Tests the timed move from the orbit into the special view. The transition saves the orbit, fixes
 * an end pose of target plus special offset plus an extra offset, and runs as a routine that moves
 * the camera there in unscaled time. While it runs the normal follow step keeps out; afterwards
 * the special follow takes over and eases the camera to the offset without the extra. Leaving the
 * mode or restoring the settings must end the move early.
 */
#include "player/camera/CameraScene.h"

namespace sky::test {
namespace {

const Vec3 kExtra(1, 0.5f, 0);

// Projects p onto the line and clamps to its ends: for a = (0, 0, 0), b = (4, 0, 0), p = (5, 3,
// 0), t is 20 / 16, clamped to 1, and the distance is sqrt(10). The ends must differ, or the
// division is 0 / 0.
float DistanceFromSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float t = math::Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
    return glm::distance(p, a + ab * t);
}

TEST_F(CameraTest, TransitionEasesInRealTimeAlongItsPathThenHandsOverToTheSpecialFollow) {
    Build();
    player->transform().SetPosition(Vec3(2, 0, 3));
    w.Advance(1);
    cam->SetRotation(40, 25);
    w.Advance(1);
    // Read after a further second, so the path starts from a settled camera and not one still
    // turning to 40 and 25.
    const Vec3 start = CameraPosition();
    w->time.timeScale = 0.1;  // the finale slows the world; the transition must not slow with it

    RoutineHandle h = cam->TransitionToSpecialModeCamera(1.0f, kExtra);
    EXPECT_TRUE(h);
    EXPECT_TRUE(cam->isActivelyTransitioning);
    EXPECT_TRUE(cam->IsInSpecialMode());
    EXPECT_TRUE(input->isCameraControlDisabled);
    EXPECT_FLOAT_EQ(cam->originalYaw, 40);
    EXPECT_FLOAT_EQ(cam->originalPitch, 25);
    // The target stands still here, so this is a fixed point: (2, 0, 3) + (0, 2, -5) + (1, 0.5, 0)
    // = (3, 2.5, -2).
    const Vec3 end = TargetPosition() + cam->specialModeOffset + kExtra;
    ExpectNear(cam->transitionEndPosition, end);

    // The settle wait, then halfway: the follow step stays out of it, so the camera is on the path.
    w.Advance(0.6);
    EXPECT_TRUE(cam->isActivelyTransitioning);
    EXPECT_LT(DistanceFromSegment(CameraPosition(), start, end), 1e-3f);
    EXPECT_GT(glm::distance(CameraPosition(), start), 0.2f * glm::distance(start, end));
    EXPECT_GT(glm::distance(CameraPosition(), end), 0.2f * glm::distance(start, end));

    // 1.2 s in total covers the 1 s move and its settle wait. In scaled time only 0.12 s would
    // have passed.
    w.Advance(0.6);
    EXPECT_FALSE(cam->isActivelyTransitioning);
    EXPECT_FALSE(cam->IsRoutineRunning(h));
    ExpectNear(cam->GetExactTransitionEndPosition(), end);
    EXPECT_LT(AngleBetween(cam->GetExactTransitionEndRotation(), math::Euler(10, 0, 0)), 0.05f);

    // From the end pose the camera eases on to the offset alone.
    w->time.timeScale = 1;
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + cam->specialModeOffset);
}

class ZeroLengthTransition : public CameraTest, public ::testing::WithParamInterface<float> {};

TEST_P(ZeroLengthTransition, LandsOnTheEndPoseWithoutNaN) {
    Build();
    w.Advance(1);
    RoutineHandle h = cam->TransitionToSpecialModeCamera(GetParam(), kExtra);
    // The end pose is stored during the call itself, so it can be read before any frame has run.
    const Vec3 end = cam->transitionEndPosition;
    w.Advance(0.2);
    EXPECT_FALSE(cam->IsRoutineRunning(h));
    EXPECT_FALSE(cam->isActivelyTransitioning);
    EXPECT_TRUE(IsFinite(CameraPosition()));
    EXPECT_TRUE(IsFinite(CameraRotation()));
    ExpectNear(cam->GetExactTransitionEndPosition(), end);
    EXPECT_LT(AngleBetween(cam->GetExactTransitionEndRotation(), math::Euler(10, 0, 0)), 0.05f);
}

// Dividing elapsed time by a zero length can give NaN, and a NaN length fails every ordered
// comparison, so a test for length <= 0 alone would not catch it.
INSTANTIATE_TEST_SUITE_P(Lengths, ZeroLengthTransition, ::testing::Values(0.0f, -1.0f, std::nanf("")));

TEST_F(CameraTest, TransitionWithoutATargetReportsAndStartsNothing) {
    Build(false);
    // The missing target must be found before any state changes: the handle is empty and both mode
    // flags stay false.
    RoutineHandle h = cam->TransitionToSpecialModeCamera(1.0f, kExtra);
    EXPECT_FALSE(h);
    EXPECT_FALSE(cam->IsInSpecialMode());
    EXPECT_FALSE(cam->isActivelyTransitioning);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "CameraController: Не задана цель (target)!"));
}

TEST_F(CameraTest, TransitionDuringTheSpecialModeOverwritesTheSavedOrbit) {
    Build();
    w.Step();
    cam->SetRotation(30, 15);
    cam->EnableSpecialModeCamera();
    cam->SetRotation(70, 5);
    // Unlike a second enable, a transition saves the orbit afresh, so 70 and 5 replace 30 and 15.
    cam->TransitionToSpecialModeCamera(0.5f, Vec3(0));
    EXPECT_FLOAT_EQ(cam->originalYaw, 70);
    EXPECT_FLOAT_EQ(cam->originalPitch, 5);
}

TEST_F(CameraTest, LeavingTheSpecialModeStopsARunningTransition) {
    Build();
    w.Advance(1);
    RoutineHandle h = cam->TransitionToSpecialModeCamera(2.0f, kExtra);
    w.Advance(0.5);
    cam->DisableSpecialModeCamera();
    EXPECT_FALSE(cam->IsRoutineRunning(h));
    EXPECT_FALSE(cam->isActivelyTransitioning);
    // Long enough for the 2 s move to have finished had it gone on, so a routine still writing the
    // pose would show up here.
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(0, 20, 5));
}

TEST_F(CameraTest, RestoringTheOriginalSettingsKeepsTheModeFlag) {
    Build();
    w.Step();
    cam->SetRotation(30, 15);
    cam->TransitionToSpecialModeCamera(1.0f, Vec3(0));
    cam->SetRotation(80, 40);
    // Gives back the orbit and ends the move but, unlike DisableSpecialModeCamera, leaves the
    // special mode on.
    cam->RestoreOriginalCameraSettings();
    EXPECT_TRUE(cam->IsInSpecialMode());
    EXPECT_FALSE(cam->isActivelyTransitioning);
    EXPECT_FLOAT_EQ(cam->currentYaw, 30);
    EXPECT_FLOAT_EQ(cam->currentPitch, 15);
    EXPECT_FLOAT_EQ(cam->desiredDistance, 5);
}

TEST_F(CameraTest, ExactEndRotationIsIdentityUntilRecorded) {
    Build();
    // Quat takes w first. All zeros is no rotation at all and stands for nothing recorded yet; the
    // getter turns it into the identity.
    EXPECT_EQ(cam->exactTransitionEndRotation, Quat(0, 0, 0, 0));
    EXPECT_EQ(cam->GetExactTransitionEndRotation(), Quat(1, 0, 0, 0));
    cam->transform().SetEulerAngles(Vec3(0, 90, 0));
    cam->LockToCurrentPosition();
    EXPECT_LT(AngleBetween(cam->GetExactTransitionEndRotation(), math::Euler(0, 90, 0)), 1e-3f);
}

}  // namespace
}  // namespace sky::test
