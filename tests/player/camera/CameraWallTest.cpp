// The wall ray against the real physics.
#include <ostream>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/camera/CameraScene.h"

namespace sky::test {
namespace {

constexpr float kWallDistance = 2.5f;  // from the target to the wall's middle
constexpr float kWallThickness = 0.2f;
constexpr int kWallLayer = 9;

class CameraWall : public CameraTest {
protected:
    // A wall across the line from the target to where the orbit puts the camera.
    GameObject* MakeWall(const Vec3& direction, int layer = kWallLayer, bool trigger = false,
                         float distance = kWallDistance, float thickness = kWallThickness) {
        GameObject* wall = w->CreateObject("Wall");
        wall->layer = layer;
        auto* box = wall->AddComponent<BoxCollider>();
        box->size = Vec3(8, 8, thickness);
        box->isTrigger = trigger;
        wall->transform().SetPositionAndRotation(TargetPosition() + direction * distance,
                                                 math::LookRotation(direction));
        return wall;
    }
    // The player's own capsule around the target, on the same layer as the walls it must not be mistaken for.
    void GiveThePlayerACapsule() {
        player->layer = kWallLayer;
        player->AddComponent<CharacterController>();
    }
    bool InsideSomething(const Vec3& p) {
        return w->GetSystem<PhysicsSystem>()->OverlapSphere(p, 0.05f, hits_, physics::kAllLayers,
                                                            QueryTriggerInteraction::Ignore) > 0;
    }

private:
    std::vector<Collider*> hits_;
};

struct Angles {
    float yaw, pitch;
};
std::ostream& operator<<(std::ostream& o, const Angles& a) { return o << "yaw " << a.yaw << " pitch " << a.pitch; }

class CameraWallAngles : public CameraWall, public ::testing::WithParamInterface<Angles> {};

TEST_P(CameraWallAngles, StopsInFrontOfAWallAndMovesBackOutOnceTheRayIsClear) {
    const Angles a = GetParam();
    Build();
    player->transform().SetPosition(Vec3(3, 1, -2));
    GiveThePlayerACapsule();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    w.Step();
    cam->SetRotation(a.yaw, a.pitch);
    const Vec3 dir = glm::normalize(OrbitOffset(a.yaw, a.pitch, 1));
    GameObject* wall = MakeWall(dir);
    w.Advance(3);

    const float expected = kWallDistance - kWallThickness / 2 - cam->obstacleOffset;
    ExpectNear(CameraPosition(), TargetPosition() + dir * expected, 2e-3f);
    EXPECT_FALSE(InsideSomething(CameraPosition()));
    EXPECT_LT(glm::dot(CameraPosition() - wall->transform().position(), dir), 0.0f);  // on the target's side
    ExpectNear(cam->transform().forward(), -dir, 1e-3f);

    wall->SetActive(false);
    w.Advance(3);
    ExpectNear(CameraPosition(), TargetPosition() + OrbitOffset(a.yaw, a.pitch, 5), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraWallAngles,
                         ::testing::Values(Angles{0, 20}, Angles{90, 10}, Angles{200, 45}, Angles{-60, -30},
                                           Angles{135, 0}, Angles{45, 80}));

TEST_F(CameraWall, NeverEndsInsideAWallWhenOrbitingPastItsEdges) {
    Build();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    w.Step();
    // A thick block right where the orbit would put the camera.
    MakeWall(glm::normalize(OrbitOffset(0, 20, 1)), kWallLayer, false, 5, 2);
    // The block's face spans 45 degrees either side; the sweep crosses both edges.
    for (float yaw = -90; yaw <= 90; yaw += 7.5f) {
        cam->SetRotation(yaw, 20);
        w.Advance(1);
        ASSERT_FALSE(InsideSomething(CameraPosition())) << "yaw " << yaw;
    }
}

// Distance of p in front of the wall's face that looks back along -direction.
float InFrontOfWall(const GameObject& wall, const Vec3& direction, const Vec3& p, float thickness = kWallThickness) {
    return glm::dot(wall.transform().position() - p, direction) - thickness / 2;
}

TEST_F(CameraWall, BackedAgainstAWallItRisesOverThePlayerInsteadOfEnteringIt) {
    Build();
    GiveThePlayerACapsule();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    w.Step();
    cam->SetRotation(0, 10);
    // A building's face 0.6 m behind the target: no room for the camera along its ray.
    const Vec3 back(0, 0, 1);
    GameObject* wall = MakeWall(back, kWallLayer, false, 0.6f + kWallThickness / 2);
    w.Advance(2);
    const Vec3 p = CameraPosition();
    EXPECT_GE(glm::distance(p, TargetPosition()), cam->minTargetClearance - 1e-3f);
    const float capsuleTop = player->GetComponent<CharacterController>()->bounds().max().y;
    EXPECT_GT(p.y, capsuleTop) << "above the player, not in it";
    EXPECT_GE(InFrontOfWall(*wall, back, p), cam->obstacleOffset - 1e-3f);
    EXPECT_FALSE(InsideSomething(p));
    EXPECT_LT(cam->transform().forward().y, -0.5f) << "looking down at the player";
}

TEST_F(CameraWall, TrailingTheTargetNeverPutsTheCameraBehindAWall) {
    // The player backs into a wall faster than the camera's smoothing follows.
    Build();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    w.Step();
    cam->SetRotation(0, 10);
    const Vec3 dir = glm::normalize(OrbitOffset(0, 10, 1));
    GameObject* wall = MakeWall(dir, kWallLayer, false, 4);
    w.Advance(1);
    for (int i = 0; i < 60; ++i) {
        player->transform().SetPosition(TargetPosition() + Vec3(0, 0, 0.06f));
        w.Step();
        ASSERT_GE(InFrontOfWall(*wall, dir, CameraPosition()), 0.0f) << "frame " << i;
    }
}

struct LowView {
    float pitch;
    float distance;
};
std::ostream& operator<<(std::ostream& o, const LowView& v) { return o << "pitch " << v.pitch << " at " << v.distance; }

class CameraGround : public CameraWall, public ::testing::WithParamInterface<LowView> {};

TEST_P(CameraGround, PitchedBelowTheTargetItStaysClearOfThePavement) {
    // A grazing ray meets the ground far out; a margin along the ray would leave the
    // camera a few centimetres above it, with its near plane in the pavement.
    const LowView v = GetParam();
    Build();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    cam->maxDistance = 15;
    GameObject* ground = w->CreateObject("Ground");
    ground->layer = kWallLayer;
    ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    player->transform().SetPosition(Vec3(0, 1.5f, 0));
    w.Step();
    cam->SetZoom(20);
    cam->SetRotation(30, v.pitch);
    w.Advance(3);
    const Vec3 p = CameraPosition();
    EXPECT_GE(p.y, cam->obstacleOffset - 1e-3f);
    EXPECT_FALSE(InsideSomething(p));
    EXPECT_LE(glm::distance(p, TargetPosition()), 15 + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, CameraGround,
                         ::testing::Values(LowView{-3, 15}, LowView{-8, 15}, LowView{-20, 15}, LowView{-60, 15},
                                           LowView{-80, 15}));

struct Ignored {
    const char* what;
    int layer;
    bool trigger;
};
std::ostream& operator<<(std::ostream& o, const Ignored& c) { return o << c.what; }

class CameraWallIgnored : public CameraWall, public ::testing::WithParamInterface<Ignored> {};

TEST_P(CameraWallIgnored, SomethingThatIsNotAnObstacleDoesNotPullTheCameraIn) {
    const Ignored c = GetParam();
    Build();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    w.Step();
    MakeWall(glm::normalize(OrbitOffset(0, 20, 1)), c.layer, c.trigger);
    w.Advance(2);
    EXPECT_NEAR(glm::distance(CameraPosition(), TargetPosition()), 5, 2e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraWallIgnored,
                         ::testing::Values(Ignored{"another layer", Layers::kDefault, false},
                                           Ignored{"a trigger volume", kWallLayer, true}));

TEST_F(CameraWall, SpecialViewStopsInFrontOfAWallToo) {
    Build();
    cam->obstacleLayers = Layers::Mask(kWallLayer);
    w.Step();
    cam->EnableSpecialModeCamera();
    const Vec3 dir = glm::normalize(cam->specialModeOffset);
    MakeWall(dir);
    w.Advance(2);
    ExpectNear(CameraPosition(), TargetPosition() + dir * (kWallDistance - kWallThickness / 2 - 0.5f), 2e-3f);
    EXPECT_FALSE(InsideSomething(CameraPosition()));
}

}  // namespace
}  // namespace sky::test
