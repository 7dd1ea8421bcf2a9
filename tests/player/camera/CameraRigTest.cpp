/*
 * Checks that AttachCameraController gives a camera and a player a working follow rig, first in
 * the built default city and then in small hand-made worlds. The controller orbits a CameraTarget
 * child above the player's root, so expected positions are that pivot plus an OrbitOffset.
 * Positions are compared after two seconds of frames, because the camera's smoothing needs time to
 * settle.
 */
#include <nlohmann/json.hpp>

#include "content/CameraRigBuilder.h"
#include "content/DefaultCity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "player/CameraDump.h"
#include "player/camera/CameraScene.h"

namespace sky::test {
namespace {

TEST(CameraRig, DefaultCityCameraFollowsThePlayerAndTurnsToTheStartView) {
    TestWorld w(0.02);
    w.Load(content::BuildDefaultCity);
    GameObject* camera = w->Find("Main Camera");
    GameObject* player = w->FindWithTag("Player");
    ASSERT_TRUE(camera && player);
    content::AttachCameraController(w.world(), camera, player);
    // The game state asks for this before its first frame.
    ASSERT_TRUE(CameraController::Instance());
    CameraController::Instance()->ResetCameraWithDelay();
    w.Advance(2);

    auto* cam = camera->GetComponent<CameraController>();
    ASSERT_EQ(cam, CameraController::Instance());
    GameObject* pivot = player->FindChild("CameraTarget");
    ASSERT_TRUE(pivot);
    EXPECT_EQ(cam->target.Get(), &pivot->transform());
    ExpectNear(pivot->transform().position(), player->transform().position() + Vec3(0, content::kCameraPivotHeight, 0));
    // The start view looks up the avenue (+Z) from behind and above, at the angles the
    // scene placed the camera at.
    EXPECT_FLOAT_EQ(cam->resetYaw, 180.0f);
    // The pitch is held to a range, not a value, so the scene's camera can be tilted differently
    // as long as it still looks down on the player.
    EXPECT_GT(cam->resetPitch, 5.0f);
    EXPECT_LT(cam->resetPitch, 30.0f);
    // At yaw 180 the offset's z is cos(180) * cos(pitch) * 5, which is negative: the camera sits
    // on the -Z side of the pivot and looks towards +Z.
    ExpectNear(camera->transform().position(),
               pivot->transform().position() + OrbitOffset(cam->resetYaw, cam->resetPitch, 5), 2e-3f);
    EXPECT_LT(camera->transform().position().z, pivot->transform().position().z);
    EXPECT_GT(camera->transform().forward().z, 0.9f);
    const auto dump = CameraDumpSection(w.world());
    EXPECT_EQ(dump["yaw"], 180.0);
    EXPECT_EQ(dump["distance"], 5.0);
}

TEST(CameraRig, ThePlayersOwnCapsuleIsNoWallButTheScenery) {
    TestWorld w(0.02);
    GameObject* player = w->CreateObject("Player");
    auto* capsule = player->AddComponent<CharacterController>();
    capsule->center = Vec3(0, 1, 0);  // the root stands at the feet
    GameObject* camera = w->CreateObject("Main Camera");
    camera->transform().SetEulerAngles(Vec3(20, 0, 0));
    content::AttachCameraController(w.world(), camera, player);
    content::AttachCameraController(w.world(), camera, player);  // twice: the same rig
    EXPECT_EQ(camera->GetComponents<CameraController>().size(), 1u);
    int pivots = 0;
    // Each comparison adds 0 or 1, so a second attach that made its own pivot would give 2.
    for (GameObject* c : player->children()) pivots += c->name == "CameraTarget";
    EXPECT_EQ(pivots, 1);

    w.Advance(2);
    const Vec3 pivot = player->transform().position() + Vec3(0, content::kCameraPivotHeight, 0);
    ExpectNear(camera->transform().position(), pivot + OrbitOffset(0, 20, 5), 2e-3f);

    // A building on the default layer between them does block the view.
    GameObject* wall = w->CreateObject("Building");
    wall->AddComponent<BoxCollider>()->size = Vec3(10, 10, 0.2f);
    // The wall's centre is 3 m along the pivot-to-camera ray, and LookRotation turns its thin z
    // side along that ray, so the near face is met squarely.
    wall->transform().SetPositionAndRotation(pivot + glm::normalize(OrbitOffset(0, 20, 1)) * 3.0f,
                                             math::LookRotation(OrbitOffset(0, 20, 1)));
    w.Advance(2);
    // 3.0 to the wall's centre, less half its 0.2 thickness, less the 0.5 obstacle offset, leaves
    // 2.4 m.
    EXPECT_NEAR(glm::distance(camera->transform().position(), pivot), 3.0f - 0.1f - 0.5f, 2e-3f);
}

TEST(CameraRig, MissingCameraOrPlayerIsReported) {
    TestWorld w(0.02);
    GameObject* camera = w->CreateObject("Main Camera");
    content::AttachCameraController(w.world(), camera, nullptr);
    content::AttachCameraController(w.world(), nullptr, camera);
    // One message for each bad call; the second passes the camera object as the player, so just
    // the camera argument is null.
    EXPECT_EQ(w.log().Count("CameraRigBuilder:"), 2);
    EXPECT_FALSE(camera->GetComponent<CameraController>());
}

}  // namespace
}  // namespace sky::test
