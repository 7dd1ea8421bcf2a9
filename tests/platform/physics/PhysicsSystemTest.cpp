/*
 * Checks the physics system from the outside, through whole worlds: the static Physics calls act
 * on the current world, bodies and colliders follow changes to their fields and transforms, and
 * trigger events reach the right Recorder. A typical test builds its own world, makes a change,
 * hands it over with a step or SyncTransforms, and then reads the result by ray, velocity or event
 * count. Expected numbers follow from box half sizes and the 0.02 s step.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/physics/Physics.h"

namespace sky::test {
namespace {

TEST(PhysicsSystem, IsInstalledAndReachableThroughTheCurrentWorld) {
    TestWorld w(kStep);
    ASSERT_NE(w->GetSystem<PhysicsSystem>(), nullptr);
    EXPECT_EQ(Physics::Current(), w->GetSystem<PhysicsSystem>());
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
    EXPECT_TRUE(Physics::queriesHitTriggers());
    Physics::SetQueriesHitTriggers(false);
    // The flag was set through the static call and is read from this world's own system, so the
    // two must share one setting.
    EXPECT_FALSE(Phys(w.world()).queriesHitTriggers);
}

TEST(PhysicsSystem, AWorldWithoutPhysicsLogsInsteadOfFailing) {
    CaptureSink log;
    Log::SetConsoleEnabled(false);
    // A plain World has no physics system here, so the collider, the ray and the controller must
    // each fall back to a log message or an empty result.
    World bare;
    GameObject* g = bare.CreateObject("Box");
    g->AddComponent<BoxCollider>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BoxCollider: в мире нет физики"));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics: нет текущего мира с физикой"));
    auto* cc = bare.CreateObject("Player")->AddComponent<CharacterController>();
    EXPECT_EQ(cc->Move(Vec3(1, 0, 0)), CollisionFlags::None);
}

TEST(PhysicsSystem, GravityCanBeChangedAndSwitchedOffPerBody) {
    TestWorld w(kStep);
    GameObject* a = MakeBox(w.world(), "A", Vec3(0), Vec3(1));
    GameObject* b = MakeBox(w.world(), "B", Vec3(5, 0, 0), Vec3(1));
    auto* ra = a->AddComponent<Rigidbody>();
    auto* rb = b->AddComponent<Rigidbody>();
    rb->useGravity = false;
    Physics::SetGravity(Vec3(0, 0, 5));
    w.Step(10);
    // Ten steps of 0.02 s under a pull of 5 give 10 * 0.02 * 5 = 1.0.
    EXPECT_NEAR(ra->velocity().z, 1.0f, 1e-3f);
    EXPECT_NEAR(ra->velocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-6f);
    rb->useGravity = true;
    w.Step(10);
    // One step adds 5 * 0.02 = 0.1, so this tolerance still accepts gravity that comes back one
    // step late.
    EXPECT_NEAR(rb->velocity().z, 1.0f, 0.11f);
}

TEST(PhysicsSystem, BodyTurnedKinematicStopsAndFollowsItsTransform) {
    TestWorld w(kStep);
    GameObject* g = MakeBox(w.world(), "Crate", Vec3(0, 10, 0), Vec3(1));
    auto* rb = g->AddComponent<Rigidbody>();
    w.Step(10);
    const float y = g->transform().position().y;
    EXPECT_LT(y, 10.0f);
    rb->isKinematic = true;
    w.Step(10);
    EXPECT_FLOAT_EQ(g->transform().position().y, y);
    g->transform().SetPosition(Vec3(3, 3, 3));
    // The step carries the new transform to the kinematic body; the ray below then meets its top
    // at 3 + 0.5 = 3.5.
    w.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 3), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    rb->isKinematic = false;
    w.Step(5);
    EXPECT_LT(g->transform().position().y, 3.0f);
}

TEST(PhysicsSystem, ColliderBelowAControllerReportsToTheControllersObject) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 1, 5), Vec3(2, 2, 2), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    auto* playerLog = cc->gameObject().AddComponent<Recorder>();
    // A reach sensor in front of the player: a trigger child of the controller's object.
    GameObject* reach = MakeSphere(w.world(), "Reach", Vec3(0), 0.3f, true);
    reach->SetParent(&cc->gameObject(), false);
    reach->transform().SetLocalPosition(Vec3(0, 0, 2.5f));
    w.Step();
    EXPECT_TRUE(zoneLog->order.empty());
    // The sensor's centre moves to z = 1.5 + 2.5 = 4 and it reaches 4.3, while the zone begins at
    // z = 4.
    cc->transform().SetPosition(Vec3(0, 1, 1.5f));  // the sensor reaches the zone, the capsule does not
    w.Step();
    EXPECT_EQ(zoneLog->Enter("Reach"), 1);
    EXPECT_EQ(zoneLog->Enter("Player"), 0);
    // The event belongs to the child's collider, yet it is delivered to the Recorder on the
    // controller's object; the zone above still sees the child's own name.
    EXPECT_EQ(playerLog->Enter("Zone"), 1);
    // The controller does not trip over a solid child of its own.
    GameObject* shield = MakeBox(w.world(), "Shield", Vec3(0), Vec3(1, 1, 0.2f));
    shield->SetParent(&cc->gameObject(), false);
    shield->transform().SetLocalPosition(Vec3(0, 0, 0.7f));
    cc->Move(Vec3(0, 0, 0.5f));
    // The shield spans 0.6 to 0.8 ahead of the controller, right in its path, so the full move
    // from 1.5 to 2.0 shows that it is not an obstacle.
    EXPECT_NEAR(cc->transform().position().z, 2.0f, 1e-4f);
}

TEST(PhysicsSystem, SceneUnloadSendsNoExits) {
    TestWorld w(kStep);
    Recorder* keptLog = nullptr;
    w.Load([&](World& world) {
        MakeBox(world, "Zone", Vec3(0, 1, 0), Vec3(4, 4, 4), true);
        auto* cc = MakeController(world, Vec3(0, 0, 0));
        // Keeps the player alive across the second load, so keptLog stays valid while the zone
        // goes away with its scene.
        world.DontDestroyOnLoad(&cc->gameObject());
        keptLog = cc->gameObject().AddComponent<Recorder>();
    });
    w.Step();
    ASSERT_EQ(keptLog->Enter("Zone"), 1);
    w.Load([](World&) {});
    w.Step(2);
    EXPECT_EQ(keptLog->Exit("Zone"), 0);
    EXPECT_EQ(keptLog->Enter("Zone"), 1);
}

TEST(PhysicsSystem, ShapeFieldsChangedAtRunTimeTakeEffect) {
    TestWorld w(kStep);
    GameObject* g = MakeBox(w.world(), "Box", Vec3(0), Vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
    g->GetComponent<BoxCollider>()->size = Vec3(1, 1, 4);
    // Hands the new size over without a step. Half of 4 puts the front face at z = -2; the centre
    // shift of -1 further down moves it to -3.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-4f);
    g->GetComponent<BoxCollider>()->center = Vec3(0, 0, -1);
    w.Step(4);  // static shapes are re-read within a few steps
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.point.z, -3.0f, 1e-4f);
}

}  // namespace
}  // namespace sky::test
