/*
 * Builds small physics worlds, steps them, and counts the enter, stay and exit messages that
 * Recorder components log under the other object's name. A typical test sets up an overlap, steps
 * once so that it is registered, changes one thing, steps again and compares the counts. Reports
 * come with a step, so nothing is expected straight after a move. The exits caused by disabling a
 * collider or deactivating its object are the exception and must be there at once. The
 * parametrised tests run one body over several ways of changing a pair.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"

namespace sky::test {
namespace {

TEST(TriggerMessages, WalkingControllerGetsEnterStayAndExitBothWays) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    // The box is centred on x = 3 and 1 wide, so it fills x from 2.5 to 3.5. A controller that
    // starts at 0 and ends beyond 5 has crossed it completely.
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(3, 1, 0), Vec3(1, 2, 4), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    auto* playerLog = cc->gameObject().AddComponent<Recorder>();
    Walker walker{cc, Vec3(3, 0, 0)};
    for (int i = 0; i < 100; ++i) walker.Frame(w);
    ASSERT_GT(cc->transform().position().x, 5.0f);  // walked through and out
    EXPECT_EQ(zoneLog->Enter("Player"), 1);
    EXPECT_EQ(zoneLog->Exit("Player"), 1);
    EXPECT_GT(zoneLog->Stay("Player"), 5);
    EXPECT_EQ(playerLog->Enter("Zone"), 1);
    EXPECT_EQ(playerLog->Exit("Zone"), 1);
    // Both sides must hear of the same steps, so the stay counts are compared with each other. The
    // exact number depends on step length and speed and is only bounded from below.
    EXPECT_EQ(playerLog->Stay("Zone"), zoneLog->Stay("Player"));
    // Stay messages were counted above but are not in this list, so it shows the bare sequence:
    // one enter, then one exit, with no flicker at the zone's edges.
    EXPECT_EQ(playerLog->order, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
}

TEST(TriggerMessages, TeleportingOutOfATriggerSendsExitAtTheNextStep) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 1, 0), Vec3(4, 4, 4), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    w.Step();
    ASSERT_EQ(zoneLog->Enter("Player"), 1);
    // The zone reaches from -2 to 2 on each axis, so x = 50 is far outside. Moving the transform
    // sends nothing by itself, hence the count of 0 before the step and 1 after it.
    cc->transform().SetPosition(Vec3(50, 1, 0));
    EXPECT_EQ(zoneLog->Exit("Player"), 0);
    w.Step();
    EXPECT_EQ(zoneLog->Exit("Player"), 1);
    // Further steps must neither repeat the exit nor produce a new enter, which would happen if
    // the ended pair were not forgotten.
    w.Step(3);
    EXPECT_EQ(zoneLog->Exit("Player"), 1);
    EXPECT_EQ(zoneLog->Enter("Player"), 1);
}

// What happens to the moving collider once it is inside the zone.
struct LeaveCase {
    const char* name;
    std::function<void(World&, GameObject&)> leave;
    // False only skips the early check; it does not assert that the exit is still missing before
    // the step.
    bool atOnce;  // exit already before the next step
};
// GoogleTest finds this overload by argument type and uses it to show the parameter in its output.
// Without it the struct would be printed as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class TriggerLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(TriggerLeaving, ColliderThatStopsTakingPartSendsExit) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* ball = MakeSphere(w.world(), "Ball", Vec3(0, 0, 0), 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // The overlap has to be registered before the ball leaves. The ASSERT below stops the case if
    // it was not, because an exit count would then mean nothing.
    w.Step();
    ASSERT_EQ(zoneLog->Enter("Ball"), 1);
    GetParam().leave(w.world(), *ball);
    if (GetParam().atOnce) {
        EXPECT_EQ(zoneLog->Exit("Ball"), 1);
    }
    // Two steps rather than one: the first delivers an exit that is still due, the second shows
    // that an exit already sent, at once or in the first step, is not sent again.
    w.Step(2);
    EXPECT_EQ(zoneLog->Exit("Ball"), 1);
    EXPECT_EQ(zoneLog->Enter("Ball"), 1);
}

// The lambda at the end turns each case's name into the test name suffix. GoogleTest needs these
// to be unique and made of letters, digits and underscores, so keep spaces and dashes out of new
// names.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaving,
    ::testing::Values(
        LeaveCase{"Disabled", [](World&, GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); }, true},
        LeaveCase{"Deactivated", [](World&, GameObject& g) { g.SetActive(false); }, true},
        LeaveCase{"Destroyed", [](World& w, GameObject& g) { w.Destroy(&g); }, false},
        LeaveCase{"ZoneNoLongerTrigger",
                  [](World& w, GameObject&) {
                      // The callback is handed only the ball, so the zone is looked up by name.
                      // Here the zone changes while the ball stays where it is.
                      w.Find("Zone")->GetComponent<Collider>()->isTrigger = false;
                  },
                  false},
        LeaveCase{"Teleported", [](World&, GameObject& g) { g.transform().SetPosition(Vec3(30, 0, 0)); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerMessages, DeactivatedObjectsGetNoMessages) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* ball = MakeSphere(w.world(), "Ball", Vec3(0, 0, 0), 0.5f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    auto* ballLog = ball->AddComponent<Recorder>();
    w.Step();
    // The ball's own recorder goes inactive together with its collider, so only the zone's side
    // hears the exit. An inactive object gets no message even about its own leaving.
    ball->SetActive(false);
    w.Step(2);
    EXPECT_EQ(ballLog->Exit("Zone"), 0);
    EXPECT_EQ(zoneLog->Exit("Ball"), 1);
    // Coming back inside the zone counts as a new entry. Both logs reach 2 enters, although the
    // ball's log never saw an exit in between.
    ball->SetActive(true);
    w.Step();
    EXPECT_EQ(zoneLog->Enter("Ball"), 2);
    EXPECT_EQ(ballLog->Enter("Zone"), 2);
}

TEST(TriggerMessages, ChildColliderMessagesReachTheRigidbodysObject) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* body = w->CreateObject("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* bodyLog = body->AddComponent<Recorder>();
    GameObject* child = MakeSphere(w.world(), "Child", Vec3(0), 0.25f);
    child->SetParent(body, false);
    // The offset puts the sphere 1 ahead of the body. With the body at z = -5 the child is at -4,
    // well short of the zone, which spans -1 to 1.
    child->transform().SetLocalPosition(Vec3(0, 0, 1));
    auto* childLog = child->AddComponent<Recorder>();
    body->transform().SetPosition(Vec3(0, 0, -5));
    w.Step();
    EXPECT_EQ(zoneLog->Enter("Child"), 0);
    // The child is now at -1.5 + 1 = -0.5 and, with radius 0.25, covers z from -0.75 to -0.25,
    // inside the zone. The body's origin stays outside.
    body->transform().SetPosition(Vec3(0, 0, -1.5f));  // only the child reaches the zone
    w.Step();
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rb);
    // The zone is told the name of the collider's object, not of the body. On the other side both
    // the child and the object with the Rigidbody receive the message.
    EXPECT_EQ(zoneLog->Enter("Child"), 1);
    EXPECT_EQ(childLog->Enter("Zone"), 1);
    EXPECT_EQ(bodyLog->Enter("Zone"), 1);
    body->transform().SetPosition(Vec3(0, 0, -5));
    w.Step();
    EXPECT_EQ(bodyLog->Exit("Zone"), 1);
    EXPECT_EQ(zoneLog->Exit("Child"), 1);
}

TEST(TriggerMessages, StaticTriggerAndStaticColliderDoNotReport) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    // Along x the crate covers 0 to 1 and the other zone -1 to 0, so both really overlap the
    // zone's -1 to 1. None of the three has a Rigidbody, and that alone keeps the log empty.
    MakeBox(w.world(), "Crate", Vec3(0.5f, 0, 0), Vec3(1, 1, 1));
    MakeBox(w.world(), "OtherZone", Vec3(-0.5f, 0, 0), Vec3(1, 1, 1), true);
    w.Step(3);
    EXPECT_TRUE(zoneLog->order.empty());
}

TEST(TriggerMessages, TriggerOnAMovingBodyReportsOtherTriggers) {
    TestWorld w(kStep);
    GameObject* zone = MakeBox(w.world(), "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* probe = MakeSphere(w.world(), "Probe", Vec3(0, 0, -5), 0.5f, true);
    probe->AddComponent<Rigidbody>()->isKinematic = true;
    auto* probeLog = probe->AddComponent<Recorder>();
    // This step runs while the probe is still at z = -5, so the enter checked below can be put
    // down to the move.
    w.Step();
    probe->transform().SetPosition(Vec3(0, 0, 0));
    w.Step();
    EXPECT_EQ(zoneLog->Enter("Probe"), 1);
    EXPECT_EQ(probeLog->Enter("Zone"), 1);
}

TEST(TriggerMessages, ExactShapesNotBoundingBoxesDecideOverlap) {
    TestWorld w(kStep);
    // A sphere zone; the ball sits inside the zone's bounding box corner but outside the sphere.
    GameObject* zone = MakeSphere(w.world(), "Zone", Vec3(0, 0, 0), 1.0f, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    // The centres are 0.85 * sqrt(3) = 1.47 apart, more than the radii's sum of 1.0 + 0.1, so the
    // spheres miss each other. The ball's box, 0.75 to 0.95 on each axis, still lies within the
    // zone's box.
    GameObject* ball = MakeSphere(w.world(), "Ball", Vec3(0.85f, 0.85f, 0.85f), 0.1f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    w.Step(2);
    EXPECT_EQ(zoneLog->Enter("Ball"), 0);
    // Now the distance is 0.5 * sqrt(3) = 0.87, below 1.1, so the spheres overlap.
    ball->transform().SetPosition(Vec3(0.5f, 0.5f, 0.5f));
    w.Step();
    EXPECT_EQ(zoneLog->Enter("Ball"), 1);
}

TEST(TriggerMessages, IgnoreCollisionAndLayerMatrixSilenceTriggers) {
    TestWorld w(kStep);
    GameObject* zoneA = MakeBox(w.world(), "ZoneA", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    GameObject* zoneB = MakeBox(w.world(), "ZoneB", Vec3(10, 0, 0), Vec3(2, 2, 2), true, 9);
    auto* logA = zoneA->AddComponent<Recorder>();
    auto* logB = zoneB->AddComponent<Recorder>();
    auto* cc = MakeController(w.world(), Vec3(0, -1, 0));
    cc->gameObject().layer = 8;
    // Each zone is silenced by a different rule: ZoneA by ignoring this one pair of colliders,
    // ZoneB by ignoring layer 8 against layer 9.
    Phys(w.world()).IgnoreCollision(*cc, *zoneA->GetComponent<Collider>());
    Phys(w.world()).IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8): the layer matrix must be symmetric.
    EXPECT_TRUE(Phys(w.world()).GetIgnoreLayerCollision(9, 8));
    w.Step(2);
    cc->transform().SetPosition(Vec3(10, 0, 0));
    w.Step(2);
    EXPECT_TRUE(logA->order.empty());
    EXPECT_TRUE(logB->order.empty());
    // The player is already standing in ZoneB. Lifting the rule must yield an enter at the next
    // step without any movement.
    Phys(w.world()).IgnoreLayerCollision(8, 9, false);
    w.Step();
    EXPECT_EQ(logB->Enter("Player"), 1);
    Phys(w.world()).IgnoreCollision(*cc, *zoneA->GetComponent<Collider>(), false);
    cc->transform().SetPosition(Vec3(0, 0, 0));
    w.Step();
    EXPECT_EQ(logA->Enter("Player"), 1);
}

TEST(TriggerMessages, SwitchingIsTriggerAtRunTimeTakesEffect) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    GameObject* pad = MakeBox(w.world(), "Pad", Vec3(0, 0.5f, 0), Vec3(4, 1, 4));  // top at y = 1
    auto* padLog = pad->AddComponent<Recorder>();
    auto* cc = MakeController(w.world(), Vec3(0, 1, 0));
    Walker walker{cc, Vec3(0)};
    for (int i = 0; i < 5; ++i) walker.Frame(w);
    EXPECT_GT(cc->transform().position().y, 1.9f);
    // Changed while the controller stands on the pad: from here on the pad must stop carrying it
    // and start reporting it.
    pad->GetComponent<Collider>()->isTrigger = true;
    for (int i = 0; i < 30; ++i) walker.Frame(w);
    EXPECT_LT(cc->transform().position().y, 1.2f);  // fell through onto the floor
    EXPECT_EQ(padLog->Enter("Player"), 1);
}

// A resting ball in the corner of a sphere zone's bounding box, outside the sphere: the
// pair's exact test is kept while nothing changes, and each change below must still be seen.
struct RestingCase {
    const char* name;
    // Receives the zone, the body's object and the child that holds the collider, so a case can
    // alter either side or just the body's inner layout.
    std::function<void(GameObject& zone, GameObject& ball, GameObject& part)> change;
};
void PrintTo(const RestingCase& c, std::ostream* os) { *os << c.name; }

class TriggerOfRestingPair : public ::testing::TestWithParam<RestingCase> {};

TEST_P(TriggerOfRestingPair, ChangeOfEitherSideIsNoticed) {
    TestWorld w(kStep);
    GameObject* zone = MakeSphere(w.world(), "Zone", Vec3(0, 0, 0), 1.0f, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    // A kinematic body whose one collider sits on a child.
    GameObject* ball = w.world().CreateObject("Ball");
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    ball->transform().SetPosition(Vec3(0.85f, 0.85f, 0.85f));
    GameObject* part = w.world().CreateObject("Part", ball);
    part->AddComponent<SphereCollider>()->radius = 0.1f;
    // Several idle steps let the negative result settle, so the change below meets a pair that has
    // already been tested and kept.
    w.Step(5);
    ASSERT_EQ(zoneLog->Enter("Part"), 0);
    GetParam().change(*zone, *ball, *part);
    w.Step(5);  // shape fields of a static collider are read within four steps
    // The name is the child's, as that is where the collider sits. Each case brings the centres
    // closer than the radii's sum: BodyMoved gives 0.55 * sqrt(3) = 0.95 against 1.1, ZoneGrown
    // 1.47 against 1.6.
    EXPECT_EQ(zoneLog->Enter("Part"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerOfRestingPair,
    ::testing::Values(
        RestingCase{"ZoneMoved",
                    [](GameObject& zone, GameObject&, GameObject&) { zone.transform().SetPosition(Vec3(0.3f)); }},
        RestingCase{"ZoneGrown",
                    [](GameObject& zone, GameObject&, GameObject&) { zone.GetComponent<SphereCollider>()->radius = 1.5f; }},
        RestingCase{"BodyMoved",
                    [](GameObject&, GameObject& ball, GameObject&) { ball.transform().SetPosition(Vec3(0.55f)); }},
        RestingCase{"BodyChildMoved",
                    [](GameObject&, GameObject&, GameObject& part) { part.transform().SetLocalPosition(Vec3(-0.3f)); }},
        RestingCase{"BodyChildGrown",
                    [](GameObject&, GameObject&, GameObject& part) { part.GetComponent<SphereCollider>()->radius = 0.5f; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger brought from afar onto a solid that stands still, then taken away again.
struct BroughtCase {
    const char* name;
    bool onBody;  // the zone rides a kinematic body instead of being moved itself
};
void PrintTo(const BroughtCase& c, std::ostream* os) { *os << c.name; }

class TriggerBroughtOntoASolid : public ::testing::TestWithParam<BroughtCase> {};

TEST_P(TriggerBroughtOntoASolid, IsMetAndLeft) {
    TestWorld w(kStep);
    MakeFloor(w.world());
    auto* cc = MakeController(w.world(), Vec3(0, 0, 0));
    auto* playerLog = cc->gameObject().AddComponent<Recorder>();
    GameObject* mover = nullptr;
    if (GetParam().onBody) {
        mover = w.world().CreateObject("Cart");
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        // The cart is placed before the box is created under it at the same point, so the zone has
        // no offset and follows the cart's position exactly.
        mover->transform().SetPosition(Vec3(20, 1, 0));
        MakeBox(w.world(), "Zone", Vec3(20, 1, 0), Vec3(1, 2, 1), true, 0, mover);
    } else {
        mover = MakeBox(w.world(), "Zone", Vec3(20, 1, 0), Vec3(1, 2, 1), true);
    }
    // Zero velocity: the player has to learn of the zone although only the zone moves.
    Walker walker{cc, Vec3(0)};
    for (int i = 0; i < 5; ++i) walker.Frame(w);
    ASSERT_EQ(playerLog->Enter("Zone"), 0);
    mover->transform().SetPosition(Vec3(0, 1, 0));
    for (int i = 0; i < 3; ++i) walker.Frame(w);
    EXPECT_EQ(playerLog->Enter("Zone"), 1);
    // Straight from 0 to -20 in one jump, so the exit must come from the zone's departure alone.
    mover->transform().SetPosition(Vec3(-20, 1, 0));
    for (int i = 0; i < 3; ++i) walker.Frame(w);
    EXPECT_EQ(playerLog->Exit("Zone"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerBroughtOntoASolid,
                         ::testing::Values(BroughtCase{"Moved", false}, BroughtCase{"OnAKinematicBody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test
