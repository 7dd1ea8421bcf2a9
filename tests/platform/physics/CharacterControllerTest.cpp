/*
 * Drives a capsule character through small scenes of boxes and checks where it ends up, which
 * collision flags it reports and whether it counts as grounded. Most tests use a Walker, which
 * makes one Move per frame and then steps the world by 0.02 s; others call Move directly. The
 * transform is the capsule's centre, 1 m above its feet, so feet height is y - 1 and the front
 * side is at x plus the radius. A resting or blocked controller keeps a gap of skinWidth from the
 * surface, which the expected positions include.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProbe.h"

namespace sky::test {
namespace {

// The real capsule (no skin) overlapping anything solid other than itself.
bool CapsuleOverlapsSolid(World& w, CharacterController* cc) {
    // A capsule 2 m high with radius 0.5 has its end spheres centred 0.5 m above and below the
    // middle.
    const Vec3 c = cc->transform().position();
    std::vector<Collider*> hits;
    Phys(w).OverlapCapsule(c - Vec3(0, 0.5f, 0), c + Vec3(0, 0.5f, 0), 0.5f, hits, physics::kAllLayers,
                           QueryTriggerInteraction::Ignore);
    // The query can return the controller's own collider. The floor is recognised by name, so a
    // scene using this helper must call it "Floor", as MakeFloor does.
    for (Collider* h : hits)
        if (h != cc && h->gameObject().name != "Floor") return true;
    return false;
}

TEST(CharacterController, WalkingIntoAWallSlidesAlongItAndNeverEntersIt) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    GameObject* wall = MakeBox(w.world(), "Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 20));  // face at x = 1.5
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    int hits = 0;
    // The floor is touched as well, so only contacts with the wall are counted.
    cc->OnControllerColliderHit.Subscribe([&](const ControllerColliderHit& h) {
        if (h.collider() && h.collider()->gameObject().name == "Wall") ++hits;
    });
    Walker walker{cc, Vec3(3, 0, 3)};
    // 100 frames are 2 s, or 6 m of requested motion on each axis. The wall reaches z = 10, so the
    // walker cannot get past its end, and sliding should keep nearly the whole 6 m along z.
    for (int i = 0; i < 100; ++i) {
        walker.Frame(w);
        const Vec3 p = cc->transform().position();
        // Checked on every frame, because a brief entry that is later pushed out would not show in
        // the final position.
        ASSERT_LE(p.x + 0.5f, 1.5f) << "frame " << i;
        ASSERT_FALSE(CapsuleOverlapsSolid(w.world(), cc)) << "frame " << i;
    }
    const Vec3 p = cc->transform().position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - cc->skinWidth, 0.01f);  // the skin stays between them
    EXPECT_GT(p.z, 5.5f);  // most of the motion along the wall survives
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_GT(hits, 0);
    (void)wall;
}

TEST(CharacterController, StandsGroundedOnABoxThenFallsOffItsEdge) {
    TestWorld w(kStep);
    MakeBox(w.world(), "Platform", Vec3(0, 0.5f, 0), Vec3(2, 1, 2));  // top at y = 1, nothing below
    auto* cc = MakeController(w.world(), Vec3(0, 1, 0));
    Walker walker{cc, Vec3(0)};
    // With no horizontal speed, the Walker still presses down at 1 m/s while grounded, 0.02 m a
    // frame, which keeps contact with the box.
    for (int i = 0; i < 10; ++i) walker.Frame(w);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    const float feet = cc->transform().position().y - 1;
    EXPECT_GE(feet, 1.0f);
    EXPECT_NEAR(feet, 1.0f + cc->skinWidth, 0.01f);

    walker.horizontal = Vec3(2, 0, 0);
    bool left = false;
    // At 0.04 m a frame, 60 frames allow 2.4 m, while the edge is 1 m away. The loop ends on the
    // first frame without ground.
    for (int i = 0; i < 60 && !left; ++i) {
        walker.Frame(w);
        left = !cc->isGrounded();
    }
    ASSERT_TRUE(left);
    EXPECT_GT(cc->transform().position().x, 1.0f);
    // Fall speed grows from 1 m/s by about 0.2 a frame, so 40 frames drop it about 4 m, well past
    // the platform's top.
    for (int i = 0; i < 40; ++i) walker.Frame(w);
    EXPECT_LT(cc->transform().position().y, 0.0f);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(cc->velocity().y, -2.0f);
}

// A ramp whose foot is at x = 2 on the floor, rising towards +x at `degrees`.
void MakeRamp(World& w, float degrees) {
    Quat r = math::AngleAxis(degrees, Vec3(0, 0, 1));
    // Tries one direction of rotation and flips it if +x would point down, so the ramp rises
    // whatever the sign convention of AngleAxis.
    if ((r * Vec3(1, 0, 0)).y < 0) r = math::AngleAxis(-degrees, Vec3(0, 0, 1));
    // The offset of half the length and half the thickness, turned with the ramp, puts the lower
    // end of its top surface exactly at (2, 0, 0).
    GameObject* ramp = MakeBox(w, "Ramp", Vec3(2, 0, 0) + r * Vec3(5, -0.1f, 0), Vec3(10, 0.2f, 6));
    ramp->transform().SetRotation(r);
}

// One ramp angle and whether the controller is expected to climb it.
struct SlopeCase {
    float degrees;
    bool climbs;
};
// GoogleTest finds this overload by the argument's type and uses it to describe the case instead
// of dumping its bytes.
void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

class CharacterControllerSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CharacterControllerSlope, ClimbsWalkableSlopesAndIsStoppedBySteepOnes) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    MakeRamp(w.world(), GetParam().degrees);
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    Walker walker{cc, Vec3(3, 0, 0)};
    // 80 frames at 3 m/s are 4.8 m, 2.8 m beyond the foot. On the 20 degree ramp that is a rise of
    // 2.8 * tan(20) = 1.02 m, so the 1 m check leaves little slack for lost speed.
    for (int i = 0; i < 80; ++i) walker.Frame(w);
    const Vec3 p = cc->transform().position();
    if (GetParam().climbs) {
        EXPECT_GT(p.y - 1, 1.0f) << "feet should be well up the ramp";
        EXPECT_TRUE(cc->isGrounded());
    } else {
        // The bound allows for a lift of up to one step offset at the ramp's foot.
        EXPECT_LT(p.y - 1, cc->stepOffset + 0.1f) << "feet must not climb the steep ramp";
        EXPECT_LT(p.x, 2.5f);
    }
}

// The cases at 44 and 47 degrees bracket the slope limit closely. Test names may hold only
// letters, digits and underscores, hence the cast to int; two angles with the same whole part
// would clash.
INSTANTIATE_TEST_SUITE_P(Angles, CharacterControllerSlope,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{44, true}, SlopeCase{47, false},
                                           SlopeCase{70, false}),
                         [](const auto& info) { return "Deg" + std::to_string(static_cast<int>(info.param.degrees)); });

// One step height with the capsule that meets it. Cases that give just the height and the outcome
// take the default radius and step offset.
struct StepCase {
    float height;
    bool climbs;
    // A step lower than the radius meets the capsule's rounded bottom and is slid up
    // without the step-up; a thin capsule with a tall step offset needs the step-up.
    float radius = 0.5f;
    float stepOffset = 0.3f;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.height << " m, radius " << c.radius << ", step offset " << c.stepOffset;
}

class CharacterControllerStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterControllerStep, ClimbsStepsUpToTheStepOffset) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    const float h = GetParam().height;
    MakeBox(w.world(), "Step", Vec3(3, h / 2, 0), Vec3(2, h, 6));  // front face at x = 2
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    // Changed before the first Move. The height stays 2, so the feet are still at y - 1 for the
    // thin capsule.
    cc->radius = GetParam().radius;
    cc->stepOffset = GetParam().stepOffset;
    Walker walker{cc, Vec3(3, 0, 0)};
    // 60 frames cover at most 3.6 m, and the step spans x = 2 to 4, so a climber is still standing
    // on top when it is measured.
    for (int i = 0; i < 60; ++i) walker.Frame(w);
    const Vec3 p = cc->transform().position();
    if (GetParam().climbs) {
        EXPECT_GT(p.x, 2.5f);
        EXPECT_NEAR(p.y - 1, h + cc->skinWidth, 0.02f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        // A blocked capsule must keep its front at or before the face: its centre stays at x = 1.5
        // or less for radius 0.5, and 1.8 for radius 0.2.
        EXPECT_LE(p.x, 2.0f - cc->radius);
        EXPECT_LT(p.y - 1, 0.2f);
    }
}

// Both capsules are tried below and above their offset: 0.25 and 0.4 around 0.3, then 0.35 and
// 0.55 around 0.45.
INSTANTIATE_TEST_SUITE_P(Heights, CharacterControllerStep,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.4f, false},
                                           StepCase{1.0f, false},
                                           // Higher than the radius, within the step offset: the step-up.
                                           StepCase{0.35f, true, 0.2f, 0.45f}, StepCase{0.55f, false, 0.2f, 0.45f}),
                         [](const auto& info) {
                             // Gives names such as Cm25Radius50. The step offset is not part of
                             // the name, so two cases differing in that alone would clash.
                             return "Cm" + std::to_string(static_cast<int>(info.param.height * 100)) + "Radius" +
                                    std::to_string(static_cast<int>(info.param.radius * 100));
                         });

TEST(CharacterController, JumpingIntoACeilingReportsAbove) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    MakeBox(w.world(), "Ceiling", Vec3(0, 3.5f, 0), Vec3(4, 1, 4));  // underside at y = 3
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    // The head starts at y = 2, so the 2 m rise is cut short after at most 1 m.
    CollisionFlags f = cc->Move(Vec3(0, 2, 0));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
    EXPECT_LE(cc->transform().position().y + 1, 3.0f);
    EXPECT_FALSE(cc->isGrounded());
}

TEST(CharacterController, SettingThePositionTeleports) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    MakeBox(w.world(), "Wall", Vec3(5, 1.5f, 0), Vec3(1, 3, 20));
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    cc->transform().SetPosition(Vec3(10, 1, 0));  // beyond the wall
    // A sweep from the old position would stop at the wall's face at x = 4.5. Ending at 10.1 shows
    // that the motion starts from the assigned position.
    cc->Move(Vec3(0.1f, -0.1f, 0));
    EXPECT_NEAR(cc->transform().position().x, 10.1f, 1e-4f);
    RaycastHit hit;
    // The ray comes straight down on the new place, showing that the collider moved along with the
    // transform and without a world step.
    ASSERT_TRUE(Phys(w.world()).Raycast(Vec3(10.1f, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider(), cc);
}

TEST(CharacterController, DisablingItRemovesItsCollider) {
    TestWorld w(kStep);
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    RaycastHit hit;
    // The scene has no floor or other object, so any hit along this ray is the controller.
    EXPECT_TRUE(Phys(w.world()).Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), hit));
    cc->SetEnabled(false);
    EXPECT_FALSE(Phys(w.world()).Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), hit));
    // A disabled controller refuses the motion: no flags, a logged error and an unchanged
    // position.
    EXPECT_EQ(cc->Move(Vec3(1, 0, 0)), CollisionFlags::None);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "CharacterController: Move"));
    EXPECT_FLOAT_EQ(cc->transform().position().x, 0.0f);
    cc->SetEnabled(true);
    EXPECT_TRUE(Phys(w.world()).Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), hit));
}

TEST(CharacterController, PushesOutOfAWallItWasTeleportedInto) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    MakeBox(w.world(), "Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 20));  // face at x = 1.5
    auto* cc = MakeController(w.world(), Vec3(1.2f, 0, 0));        // capsule reaches x = 1.7
    // The motion has no x part, so the change from x = 1.2 to 1.0 or less can come only from
    // pushing the capsule out of the wall.
    cc->Move(Vec3(0, -0.05f, 0));
    EXPECT_LE(cc->transform().position().x + 0.5f, 1.5f);
    EXPECT_FALSE(CapsuleOverlapsSolid(w.world(), cc));
}

TEST(CharacterController, IgnoreCollisionLetsItWalkThroughAWall) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    GameObject* wall = MakeBox(w.world(), "Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 20));
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    Phys(w.world()).IgnoreCollision(*cc, *wall->GetComponent<Collider>());
    EXPECT_TRUE(Phys(w.world()).GetIgnoreCollision(*cc, *wall->GetComponent<Collider>()));
    Walker walker{cc, Vec3(3, 0, 0)};
    // The free path is 3.6 m. Past x = 3 the whole capsule has cleared the far face at 2.5.
    for (int i = 0; i < 60; ++i) walker.Frame(w);
    EXPECT_GT(cc->transform().position().x, 3.0f);
}

TEST(CharacterController, BadMotionIsLoggedAndSkipped) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    EXPECT_EQ(cc->Move(Vec3(std::nanf(""), 0, 0)), CollisionFlags::None);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "CharacterController: недопустимое смещение"));
    // This comparison would also fail if the NaN had spread into the position.
    EXPECT_FLOAT_EQ(cc->transform().position().y, 1.0f);
}

// What happens to the ground under a controller that has been standing on it.
struct RestCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and must reach the scene
    // through these arguments.
    void (*change)(World& w, GameObject& ground, CharacterController& cc);
    float feetAfter;  // where its feet end up; NaN: it falls
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class CharacterControllerRest : public testing::TestWithParam<RestCase> {};

TEST_P(CharacterControllerRest, StandsStillWithoutSweepingUntilSomethingNearItChanges) {
    TestWorld w(kStep);
    GameObject* ground = MakeBox(w.world(), "Platform", Vec3(0, 0.5f, 0), Vec3(4, 1, 4));  // top at y = 1
    MakeBox(w.world(), "Board", Vec3(-3, 1.0f, 0), Vec3(2, 0.1f, 2));  // beside the platform, off its edge
    auto* cc = MakeController(w.world(), Vec3(0, 1.05f, 0));
    Walker walker{cc, Vec3(0)};
    // The feet start 0.05 m above the platform. Falling from rest covers about 0.004 * (1 + 2 + 3
    // + 4 + 5) = 0.06 m in five frames, just enough to land.
    for (int i = 0; i < 5; ++i) walker.Frame(w);
    ASSERT_TRUE(cc->isGrounded());

    // Standing: the same answer every frame, no sweep, not a hair of drift.
    const Vec3 rest = cc->transform().position();
    // The baseline is taken after landing. The Walker still asks for a downward push each frame,
    // so an unchanged count means the resting result was reused.
    const uint64_t sweeps = ControllerSweepCount(Phys(w.world()));
    for (int i = 0; i < 10; ++i) {
        walker.Frame(w);
        ASSERT_TRUE(cc->isGrounded()) << "frame " << i;
        ASSERT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below)) << "frame " << i;
        // Exact equality is intended: a tolerance would hide a slow drift.
        ASSERT_EQ(cc->transform().position(), rest) << "frame " << i;
    }
    EXPECT_EQ(ControllerSweepCount(Phys(w.world())), sweeps);
    EXPECT_NEAR(rest.y - 1, 1.0f + cc->skinWidth, 0.01f);

    const RestCase& c = GetParam();
    c.change(w.world(), *ground, *cc);
    w.Step();
    // 0.6 s is enough to fall more than 1 m, and there is no floor below to catch the controller.
    for (int i = 0; i < 30; ++i) walker.Frame(w);
    const float feet = cc->transform().position().y - 1;
    // NaN never equals anything, itself included, so the falling cases have to be detected with
    // isnan.
    if (std::isnan(c.feetAfter)) {
        EXPECT_LT(feet, 0.5f);
        EXPECT_FALSE(cc->isGrounded());
    } else {
        EXPECT_NEAR(feet, c.feetAfter + cc->skinWidth, 0.01f);
        EXPECT_TRUE(cc->isGrounded());
    }
    // Sweeps must resume after the change. This also shows that the counter does count, without
    // which the check for no sweeps would mean little.
    EXPECT_GT(ControllerSweepCount(Phys(w.world())), sweeps);
}

// Each case alters the support in a different way: switched off, moved, ignored for this pair,
// turned into a trigger, or covered by another object. The last leaves the ground untouched and
// must raise the feet by 0.05 m, so watching the supporting collider alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Changes, CharacterControllerRest,
    testing::Values(
        RestCase{"GroundSwitchedOff", [](World&, GameObject& g, CharacterController&) { g.SetActive(false); },
                 std::nanf("")},
        RestCase{"GroundLowered",
                 [](World&, GameObject& g, CharacterController&) {
                     g.transform().SetPosition(Vec3(0, 0.4f, 0));
                 },
                 0.9f},
        RestCase{"GroundIgnored",
                 [](World& w, GameObject& g, CharacterController& cc) {
                     Phys(w).IgnoreCollision(cc, *g.GetComponent<Collider>());
                 },
                 std::nanf("")},
        RestCase{"GroundMadeATrigger",
                 [](World&, GameObject& g, CharacterController&) { g.GetComponent<Collider>()->isTrigger = true; },
                 std::nanf("")},
        RestCase{"BoardSlidUnderTheFeet",
                 [](World& w, GameObject&, CharacterController&) {
                     w.Find("Board")->transform().SetPosition(Vec3(0, 1.0f, 0));  // top at y = 1.05
                 },
                 1.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterController, MotionBelowMinMoveDistanceIsNotApplied) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    cc->minMoveDistance = 0.01f;
    cc->Move(Vec3(0.005f, 0, 0));
    EXPECT_FLOAT_EQ(cc->transform().position().x, 0.0f);
    // Landing at 0.05 and not 0.055 shows that the skipped motion is dropped, not saved up for the
    // next call.
    cc->Move(Vec3(0.05f, 0, 0));
    EXPECT_NEAR(cc->transform().position().x, 0.05f, 1e-5f);
}

}  // namespace
}  // namespace sky::test
