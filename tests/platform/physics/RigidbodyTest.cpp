/*
 * Runs bodies through short simulations and checks their motion and the events they cause: falling
 * and resting, forces, drag, teleporting, pushing, ignored pairs and compound shapes. MakeCrate
 * supplies the usual body, Recorder components collect contacts and triggers, and results are read
 * after a fixed number of 0.02 s steps. Fields such as mass or constraints are set before the
 * first step, so the whole simulated time runs with them. One scene is also run twice to show that
 * the simulation is repeatable to the bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "PhysicsScene.h"
#include "platform/physics/CapsuleCollider.h"

namespace sky::test {
namespace {

// Adds the collider before the body and returns the body; callers reach the object through
// gameObject(). The crate is dynamic until a test says otherwise.
Rigidbody* MakeCrate(World& w, const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1)) {
    GameObject* g = MakeBox(w, name, pos, size);
    return g->AddComponent<Rigidbody>();
}

TEST(Rigidbody, FallingBoxComesToRestOnTheFloor) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    Rigidbody* crate = MakeCrate(w.world(), "Crate", Vec3(0, 3, 0));
    auto* log = crate->gameObject().AddComponent<Recorder>();
    w.Step(10);
    EXPECT_LT(crate->transform().position().y, 3.0f);
    // After 10 steps, 0.2 s of free fall gives about -1.96.
    EXPECT_LT(crate->velocity().y, -1.0f);
    // Brings the total to 200 steps, or 4 s, long enough to land, settle and fall asleep with the
    // centre half a metre above the floor.
    w.Step(190);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(crate->velocity()), 0.01f);
    EXPECT_LT(glm::length(crate->angularVelocity()), 0.01f);
    EXPECT_TRUE(crate->IsSleeping());
    // One contact began, reported with the floor as the other side.
    EXPECT_EQ(log->Hits("Floor"), 1);
    const Collision& c = log->lastCollision;
    ASSERT_GT(c.contactCount, 0);
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f);  // from the floor towards the crate
    // A fall of 2.5 m ends at about sqrt(2 * 9.81 * 2.5) = 7 m/s. The value must be the speed
    // before the contact stopped the crate.
    EXPECT_LT(c.relativeVelocity.y, -5.0f);     // it came down fast
    // The floor has a collider but no body, so the other side's rigidbody is null.
    EXPECT_EQ(c.rigidbody(), nullptr);
    EXPECT_EQ(c.thisCollider(), crate->GetComponent<Collider>());
}

TEST(Rigidbody, FloorHearsTheCollisionToo) {
    TestWorld w(kStep);
    GameObject* floor = MakeFloor(w.world());
    auto* floorLog = floor->AddComponent<Recorder>();
    Rigidbody* crate = MakeCrate(w.world(), "Crate", Vec3(0, 2, 0));
    w.Step(100);
    EXPECT_EQ(floorLog->Hits("Crate"), 1);
    // Each side gets the normal pointing towards itself: the crate's test above sees +y, the floor
    // sees -y.
    EXPECT_LT(floorLog->lastCollision.GetContact(0).normal.y, -0.9f);
    EXPECT_EQ(floorLog->lastCollision.rigidbody(), crate);
}

// A little pile of bodies and a walking controller; returns every position's bits.
std::vector<uint32_t> RunScene() {
    TestWorld w(kStep);
    MakeFloor(w.world());
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        // Positions and angles are staggered so the crates strike edges and topple, which gives
        // many contacts whose solving order could change the result. Crate 5, for instance, starts
        // at (1.5, 6.5, 1.0) turned by 50 and 100 degrees.
        bodies.push_back(MakeCrate(w.world(), "Crate" + std::to_string(i), Vec3(0.3f * i, 1 + 1.1f * i, 0.2f * i)));
        bodies.back()->transform().SetEulerAngles(Vec3(10.0f * i, 20.0f * i, 0));
    }
    GameObject* ball = MakeSphere(w.world(), "Ball", Vec3(-1, 4, 0), 0.4f);
    bodies.push_back(ball->AddComponent<Rigidbody>());
    bodies.back()->SetVelocity(Vec3(1, 0, 0.5f));
    auto* cc = MakeController(w.world(), Vec3(-4, 0, 0));
    Walker walker{cc, Vec3(2, 0, 0.3f)};
    for (int i = 0; i < 150; ++i) walker.Frame(w);
    std::vector<uint32_t> bits;
    auto add = [&](const Vec3& v) {
        // Compares bits rather than floats: == would call 0 and -0 equal, and a NaN would differ
        // even from itself.
        for (int k = 0; k < 3; ++k) bits.push_back(std::bit_cast<uint32_t>(v[k]));
    };
    for (Rigidbody* b : bodies) {
        add(b->transform().position());
        add(b->velocity());
    }
    add(cc->transform().position());
    return bits;
}

// Both runs share one process but build separate worlds, so anything that leaks from the first, or
// depends on addresses, can show up as a difference.
TEST(Rigidbody, TwoRunsOfTheSameSceneAreBitIdentical) {
    const auto first = RunScene();
    const auto second = RunScene();
    EXPECT_EQ(first, second);
}

struct ForceCase {
    ForceMode mode;
    // Force gives 10 * 0.02 / 2 = 0.1, Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5 and
    // VelocityChange 10. The mass of 2 keeps the four results apart.
    float expectedSpeed;  // after one 0.02 s step, 10 units pushed on 2 kg
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << static_cast<int>(c.mode); }

class RigidbodyForces : public ::testing::TestWithParam<ForceCase> {};

std::string ForceModeName(const ::testing::TestParamInfo<ForceCase>& info) {
    // Indexed by the enum's integer value, so the order here must match ForceMode and a new mode
    // needs a name at its own position.
    static const char* const names[] = {"Force", "Impulse", "Acceleration", "VelocityChange"};
    return names[static_cast<int>(info.param.mode)];
}

TEST_P(RigidbodyForces, ForceModesScaleByMassAndTimeAsNamed) {
    TestWorld w(kStep);
    Rigidbody* rb = MakeCrate(w.world(), "Crate", Vec3(0));
    rb->mass = 2;
    rb->useGravity = false;
    // The push is given once and takes effect in the step that follows.
    rb->AddForce(Vec3(10, 0, 0), GetParam().mode);
    w.Step();
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyForces,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f}, ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}),
                         ForceModeName);

TEST(Rigidbody, TorqueSpinsAndFrozenRotationDoesNot) {
    TestWorld w(kStep);
    Rigidbody* free = MakeCrate(w.world(), "Free", Vec3(0));
    Rigidbody* frozen = MakeCrate(w.world(), "Frozen", Vec3(5, 0, 0));
    for (Rigidbody* rb : {free, frozen}) {
        rb->useGravity = false;
        // Without drag the spin stays at 3 rad/s, so the turned angle can be worked out exactly.
        rb->angularDrag = 0;
    }
    frozen->constraints = RigidbodyConstraints::FreezeRotation;
    free->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    frozen->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    w.Step(5);
    EXPECT_NEAR(free->angularVelocity().y, 3.0f, 1e-3f);  // radians per second
    // Five steps at 3 rad/s make 0.3 rad, about 17.2 degrees.
    EXPECT_NEAR(math::Angle(free->transform().rotation(), Quat(1, 0, 0, 0)), 5 * 0.02f * 3 * math::kRad2Deg, 0.5f);
    // VelocityChange ignores mass, so the frozen axes are what must hold this crate still.
    EXPECT_NEAR(frozen->angularVelocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(math::Angle(frozen->transform().rotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);
}

TEST(Rigidbody, DragSlowsItDown) {
    TestWorld w(kStep);
    Rigidbody* rb = MakeCrate(w.world(), "Crate", Vec3(0));
    rb->useGravity = false;
    rb->drag = 5;
    rb->SetVelocity(Vec3(10, 0, 0));
    w.Step();
    // Drag divides the speed: 10 / 1.1 = 9.09. Multiplying by 1 - 0.1 would give 9.0, which the
    // tolerance rejects.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1 + 5 * 0.02f), 1e-3f);
}

TEST(Rigidbody, SettingTheTransformTeleportsADynamicBody) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    Rigidbody* rb = MakeCrate(w.world(), "Crate", Vec3(0, 0.5f, 0));
    // Lets the crate settle on the floor first, so the teleport has to work on a body at rest and
    // set it falling again.
    w.Step(50);
    rb->transform().SetPosition(Vec3(5, 3, 0));
    w.Step();
    EXPECT_NEAR(rb->transform().position().x, 5.0f, 1e-4f);
    EXPECT_LT(rb->transform().position().y, 3.0f);
    // One step of fall is just 9.81 * 0.02 * 0.02 = 0.004 m, so y stays near 2.996; a larger drop
    // would mean that old speed was carried along.
    EXPECT_GT(rb->transform().position().y, 2.9f);
}

TEST(Rigidbody, KinematicBodyMovedByItsTransformPushesAndReports) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 1, 4), Vec3(2, 2, 1), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* ball = MakeSphere(w.world(), "Ball", Vec3(0, 0.5f, 2), 0.5f)->AddComponent<Rigidbody>();
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    // Its underside is at y = 0.1, clear of the floor, so the floor plays no part in what it
    // reports.
    Rigidbody* pusher = MakeCrate(w.world(), "Pusher", Vec3(0, 0.6f, -1), Vec3(1, 1, 1));
    pusher->isKinematic = true;
    auto* pusherLog = pusher->gameObject().AddComponent<Recorder>();
    w.Step(20);
    for (int i = 0; i < 150; ++i) {
        // 0.06 m per step is 3 m/s. The pusher ends near z = 7.9, so it passes right through the
        // zone between 3.5 and 4.5, entering once and leaving once.
        pusher->transform().SetPosition(Vec3(0, 0.6f, -1 + 0.06f * i));
        w.Step();
    }
    EXPECT_EQ(ballLog->Hits("Pusher"), 1);
    EXPECT_EQ(pusherLog->Hits("Ball"), 1);
    EXPECT_GT(ball->transform().position().z, 4.0f);  // pushed along
    EXPECT_EQ(zoneLog->Enter("Pusher"), 1);
    EXPECT_EQ(zoneLog->Exit("Pusher"), 1);
    EXPECT_EQ(pusherLog->Enter("Zone"), 1);
}

TEST(Rigidbody, IgnoreCollisionLetsItFallThrough) {
    TestWorld w(kStep);
    GameObject* floor = MakeFloor(w.world());
    Rigidbody* a = MakeCrate(w.world(), "A", Vec3(-2, 1, 0));
    Rigidbody* b = MakeCrate(w.world(), "B", Vec3(2, 1, 0));
    // Names one pair of colliders. Crate A stands on the same floor as a control: it must still
    // land while B falls through.
    Phys(w.world()).IgnoreCollision(*b->GetComponent<Collider>(), *floor->GetComponent<Collider>());
    w.Step(60);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.02f);
    // 60 steps are 1.2 s, a free fall of about 7 m, so -2 leaves a wide margin.
    EXPECT_LT(b->transform().position().y, -2.0f);
}

TEST(Rigidbody, IgnoredLayersPassThroughEachOther) {
    TestWorld w(kStep);
    GameObject* floor = MakeFloor(w.world());
    floor->layer = 9;
    Rigidbody* crate = MakeCrate(w.world(), "Crate", Vec3(0, 1, 0));
    crate->gameObject().layer = 8;
    // Ignores the pair of layers rather than two colliders; the crate is on 8 and the floor on 9.
    Phys(w.world()).IgnoreLayerCollision(8, 9);
    w.Step(60);
    EXPECT_LT(crate->transform().position().y, -2.0f);
}

TEST(Rigidbody, DetectCollisionsOffFallsThroughAndTriggersNothing) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* crate = MakeCrate(w.world(), "Crate", Vec3(0, 1, 0));
    // The crate starts inside the zone and falls out of its bottom, so neither an enter nor an
    // exit may be reported.
    crate->detectCollisions = false;
    w.Step(60);
    EXPECT_LT(crate->transform().position().y, -2.0f);
    EXPECT_TRUE(zoneLog->order.empty());
}

TEST(Rigidbody, ChildCollidersFormOneBody) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    GameObject* root = w->CreateObject("Dumbbell");
    auto* rb = root->AddComponent<Rigidbody>();
    auto* log = root->AddComponent<Recorder>();
    GameObject* left = MakeSphere(w.world(), "Left", Vec3(0), 0.5f);
    GameObject* right = MakeSphere(w.world(), "Right", Vec3(0), 0.5f);
    // The false keeps the local values instead of the world pose; the spheres are then placed 1 m
    // to either side of the root.
    left->SetParent(root, false);
    right->SetParent(root, false);
    left->transform().SetLocalPosition(Vec3(-1, 0, 0));
    right->transform().SetLocalPosition(Vec3(1, 0, 0));
    root->transform().SetPosition(Vec3(0, 3, 0));
    w.Step(150);
    // Resting on both spheres, level, with the hits reported to the body's object.
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(left->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->Hits("Floor"), 2);  // one per sphere
    // The sphere has no body of its own, so it answers with the one on its parent.
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
}

TEST(Rigidbody, NonPositiveMassIsLoggedAndReplaced) {
    TestWorld w(kStep);
    Rigidbody* rb = MakeCrate(w.world(), "Crate", Vec3(0));
    // Zero mass has no usable inverse; the step must log it and go on with a positive value.
    rb->mass = 0;
    w.Step();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Rigidbody: масса должна быть положительной"));
    EXPECT_LT(rb->velocity().y, 0.0f);  // still falls
}

TEST(Rigidbody, VelocitySurvivesDeactivation) {
    TestWorld w(kStep);
    Rigidbody* rb = MakeCrate(w.world(), "Crate", Vec3(0));
    rb->useGravity = false;
    rb->SetVelocity(Vec3(0, 0, 3));
    w.Step();
    rb->gameObject().SetActive(false);
    // Read while the object is inactive, so the speed has to be kept outside the simulation and
    // given back on activation.
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4f);
    rb->gameObject().SetActive(true);
    w.Step();
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace sky::test
