/*
 * Checks the orbit camera's angles, distance and position. A test calls Build, may change settings
 * before the first frame, and then steps or advances time until the camera has settled. Expected
 * positions are the target's position plus OrbitOffset, which takes yaw, pitch and distance, while
 * the rotation given to Build has pitch before yaw. Setters change angles and the desired distance
 * at once; the camera's actual distance and position follow over the next frames.
 */
#include <nlohmann/json.hpp>

#include "player/CameraDump.h"
#include "player/camera/CameraScene.h"

namespace sky::test {
namespace {

TEST_F(CameraTest, FirstFrameTakesItsAnglesFromTheCameraAndTheClampedInitialDistance) {
    Build(true, Vec3(0, 3, -6), Vec3(25, 40, 0));
    // Set before the first Step, because that frame reads it and clamps it: 40 becomes 15.
    cam->initialDistance = 40;  // beyond maxDistance
    w.Step();
    EXPECT_NEAR(cam->currentYaw, 40, 1e-3);
    EXPECT_NEAR(cam->currentPitch, 25, 1e-3);
    EXPECT_FLOAT_EQ(cam->desiredDistance, 15);
    EXPECT_NEAR(cam->currentDistance, 15, 1e-4);
    ExpectNear(cam->offset, OrbitOffset(40, 25, 15));
}

TEST_F(CameraTest, FollowsTheTargetAtItsDistanceAndAnglesAndLooksAtIt) {
    Build(true, Vec3(0, 3, -6), Vec3(20, 30, 0));
    player->transform().SetPosition(Vec3(4, 1, -2));
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(30, 20, 5));
    ExpectNear(cam->transform().forward(), glm::normalize(-OrbitOffset(30, 20, 5)));

    // The target walks off; the camera comes along, its height at once, the rest smoothly.
    player->transform().SetPosition(Vec3(-10, 4, 12));
    w.Step();
    EXPECT_NEAR(CameraPosition().y, 4 + OrbitOffset(30, 20, 5).y, 1e-3);
    // The target moved 14 m along both x and z, so after one frame the camera must still lag by
    // more than a metre; a camera that snapped into place would fail here.
    EXPECT_GT(glm::distance(CameraPosition(), TargetPosition() + OrbitOffset(30, 20, 5)), 1.0f);
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(30, 20, 5));
}

// The zoom is a change added to the starting distance of 5, not a distance of its own.
struct OrbitCase {
    float yaw, pitch, zoom;
    float expectedPitch, expectedDistance;
};

class CameraOrbitTable : public CameraTest, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(CameraOrbitTable, RotationAndZoomStayInTheirRangesAndTheCameraSettlesThere) {
    const OrbitCase c = GetParam();
    Build();
    w.Step();
    cam->SetRotation(c.yaw, c.pitch);
    cam->SetZoom(c.zoom);
    EXPECT_FLOAT_EQ(cam->currentYaw, c.yaw);
    EXPECT_FLOAT_EQ(cam->currentPitch, c.expectedPitch);
    EXPECT_FLOAT_EQ(cam->desiredDistance, c.expectedDistance);
    w.Advance(3);
    EXPECT_NEAR(cam->currentDistance, c.expectedDistance, 1e-3);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(c.yaw, c.expectedPitch, c.expectedDistance));
}

// Distances are clamped to 1..15: 5 + 3 = 8, 5 + 20 gives 15, 5 - 10 gives 1, and 5 - 4 = 1 lands
// on the limit. Pitch is clamped to -80..80, so 95 becomes 80. Yaw is neither clamped nor wrapped:
// 720 stays 720.
INSTANTIATE_TEST_SUITE_P(Cases, CameraOrbitTable,
                         ::testing::Values(OrbitCase{45, 30, 3, 30, 8}, OrbitCase{-120, 95, 20, 80, 15},
                                           OrbitCase{200, -90, -10, -80, 1}, OrbitCase{90, 0, 0, 0, 5},
                                           OrbitCase{720, 80, -4, 80, 1}));

// The tolerance of 0 means that the camera must not move at all, not even in the frame that
// reports the error.
TEST_F(CameraTest, WithoutATargetItReportsAndSwitchesItselfOff) {
    Build(false);
    const Vec3 start = CameraPosition();
    w.Step(5);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "CameraController: Target is not assigned."));
    EXPECT_FALSE(cam->enabled());
    ExpectNear(CameraPosition(), start, 0);
}

TEST_F(CameraTest, ADuplicateDestroysItsOwnObject) {
    Build();
    GameObject* second = w->CreateObject("Second Camera");
    auto* duplicate = second->AddComponent<CameraController>();
    // The raw pointer is of no use once the object is destroyed; the Ref turns false instead and
    // can still be tested.
    Ref<GameObject> secondRef(second);
    EXPECT_EQ(CameraController::Instance(), cam);
    EXPECT_NE(CameraController::Instance(), duplicate);
    w.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CameraController::Instance(), cam);
    EXPECT_FALSE(cam->gameObject().isDestroyed());
}

TEST_F(CameraTest, AZeroDistanceSitsOnTheTargetWithoutNaN) {
    Build(true, Vec3(0), Vec3(20, 0, 0));
    // The usual minimum of 1 would clamp the distance away from zero, so it is lowered before the
    // first frame. A zero offset has no direction, and normalising it would give NaN.
    cam->minDistance = 0;
    cam->initialDistance = 0;
    w.Step();
    const Quat before = CameraRotation();
    w.Advance(1);
    EXPECT_TRUE(IsFinite(CameraPosition()));
    EXPECT_TRUE(IsFinite(CameraRotation()));
    EXPECT_TRUE(IsFinite(cam->offset));
    ExpectNear(CameraPosition(), TargetPosition());
    // Nothing to look along: the camera keeps the way it was facing.
    EXPECT_LT(AngleBetween(CameraRotation(), before), 1e-2f);
}

TEST_F(CameraTest, InitialOffsetComesFromAReferenceAndAReferenceOnTheTargetChangesNoAngle) {
    Build();
    w.Step();
    GameObject* reference = w->CreateObject("Reference");
    reference->transform().SetPosition(OrbitOffset(-70, 35, 6));
    // Works backwards from a position to yaw, pitch and distance, and sets both the current and
    // the desired distance, so no smoothing follows and the values can be checked without a frame.
    cam->SetInitialOffset(&reference->transform());
    EXPECT_NEAR(cam->currentYaw, -70, 1e-3);
    EXPECT_NEAR(cam->currentPitch, 35, 1e-3);
    EXPECT_NEAR(cam->currentDistance, 6, 1e-4);
    EXPECT_NEAR(cam->desiredDistance, 6, 1e-4);
    ExpectNear(cam->offset, OrbitOffset(-70, 35, 6));

    reference->transform().SetPosition(TargetPosition());
    cam->SetInitialOffset(&reference->transform());
    EXPECT_NEAR(cam->currentYaw, -70, 1e-3);
    EXPECT_NEAR(cam->currentPitch, 35, 1e-3);
    // The distance becomes 0 although the minimum is 1, so this path does not clamp. The angles
    // stay, as a zero offset cannot supply new ones.
    EXPECT_FLOAT_EQ(cam->currentDistance, 0);
    EXPECT_TRUE(IsFinite(cam->offset));

    cam->SetInitialOffset(nullptr);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "CameraController: SetInitialOffset"));
}

TEST_F(CameraTest, DumpSectionGivesYawPitchAndDistance) {
    EXPECT_TRUE(CameraDumpSection(w.world()).is_null());
    Build(true, Vec3(0, 3, -6), Vec3(20, 30, 0));
    w.Step();
    cam->SetRotation(12.5f, -7.25f);
    const nlohmann::ordered_json s = CameraDumpSection(w.world());
    // The exact text also fixes the order of the keys, which ordered_json keeps as inserted. 12.5
    // and -7.25 are exact in binary, so no rounding digits appear.
    EXPECT_EQ(s.dump(), R"({"yaw":12.5,"pitch":-7.25,"distance":5.0})");
}

}  // namespace
}  // namespace sky::test
