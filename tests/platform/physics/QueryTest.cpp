/*
 * Covers the ways to ask the physics world a question: rays, lines, swept spheres and overlaps,
 * with their layer masks, trigger choice, hit order and handling of bad input. Many tests share
 * the RayScene layout, a trigger followed by a solid along +z, so an expected distance can be
 * worked out from the two faces. The rest build their own world and check that answers keep up
 * with moved, resized, disabled or relayered colliders. Changes made after the first step need
 * another step before a query is expected to show them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace sky::test {
namespace {

using QTI = QueryTriggerInteraction;

// Along +z from z = -10: a trigger at z = 0 (its face at -0.5), then a solid at z = 5 (face at 4.5).
struct RayScene {
    // The solid stays on layer 8, so a mask can tell it from a trigger on the default layer 0.
    explicit RayScene(int triggerLayer = 0) {
        MakeBox(w.world(), "Trigger", Vec3(0, 0, 0), Vec3(1, 1, 1), true, triggerLayer);
        MakeBox(w.world(), "Solid", Vec3(0, 0, 5), Vec3(1, 1, 1), false, 8);
    }
    // The initializer runs before the constructor's body, so the world already exists when the
    // boxes are made there.
    TestWorld w{kStep};
};

// One row of the ray table: which layers the ray accepts, how it treats triggers, and the name of
// the object it should hit first.
struct MaskCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    uint32_t mask;
    QTI q;
    bool globalTriggers;
    int triggerLayer;
    const char* expect;  // nullptr: no hit
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class RayMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RayMasks, RaysHonourLayerMasksAndTheTriggerChoice) {
    const MaskCase& c = GetParam();
    RayScene s(c.triggerLayer);
    // Matters just for rows with UseGlobal; Ignore and Collide must win over it, which is why some
    // rows set it the opposite way.
    Phys(s.w.world()).queriesHitTriggers = c.globalTriggers;
    RaycastHit hit;
    const bool any = Physics::Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), hit, Physics::kInfinity, c.mask, c.q);
    if (!c.expect) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.gameObject()->name, c.expect);
    EXPECT_TRUE(hit.CompareTag("Untagged"));
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
    const float face = std::string(c.expect) == "Trigger" ? -0.5f : 4.5f;
    EXPECT_NEAR(hit.point.z, face, 1e-4f);
    // The ray starts at z = -10, so the trigger is 9.5 away and the solid 14.5.
    EXPECT_NEAR(hit.distance, face + 10, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

// The two masks differ on layer 2: a trigger there is hit with kAll, but with kDef the ray passes
// on to the solid.
const uint32_t kAll = physics::kAllLayers;
const uint32_t kDef = physics::kDefaultRaycastLayers;

// Each row leaves one reason for its result. In MaskWithoutAnyHit, for example, Mask(0) rules out
// the solid on layer 8 and Ignore rules out the trigger on layer 0, so nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayMasks,
    ::testing::Values(MaskCase{"GlobalHitsTriggers", kDef, QTI::UseGlobal, true, 0, "Trigger"},
                      MaskCase{"IgnoreSkipsTriggers", kDef, QTI::Ignore, true, 0, "Solid"},
                      MaskCase{"CollideOverridesGlobal", kDef, QTI::Collide, false, 0, "Trigger"},
                      MaskCase{"GlobalOffSkipsTriggers", kDef, QTI::UseGlobal, false, 0, "Solid"},
                      MaskCase{"MaskSelectsSolidLayer", Layers::Mask(8), QTI::Collide, true, 0, "Solid"},
                      MaskCase{"MaskWithoutAnyHit", Layers::Mask(0), QTI::Ignore, true, 0, nullptr},
                      MaskCase{"DefaultMaskSkipsIgnoreRaycast", kDef, QTI::Collide, true, 2, "Solid"},
                      MaskCase{"AllLayersIncludeIgnoreRaycast", kAll, QTI::Collide, true, 2, "Trigger"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Queries, RayStartingInsideAColliderDoesNotHitIt) {
    RayScene s;
    RaycastHit hit;
    // From inside the trigger box: it is skipped, the solid beyond is hit.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity, kAll, QTI::Collide));
    EXPECT_EQ(hit.gameObject()->name, "Solid");
    // From inside the solid, looking back: the trigger is hit, the solid is not.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 5), Vec3(0, 0, -1), hit, Physics::kInfinity, kAll, QTI::Collide));
    EXPECT_EQ(hit.gameObject()->name, "Trigger");
    // Looking back along -z, the ray meets the trigger's far face, at 0 + 0.5.
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-4f);
    auto all = Physics::RaycastAll(Vec3(0, 0, 5), Vec3(0, 0, 1), 100, kAll, QTI::Collide);
    // The start is inside the solid and nothing lies beyond it, so the list form must skip the
    // enclosing collider as well.
    EXPECT_TRUE(all.empty());
    // Inside a sphere and a capsule too.
    MakeSphere(s.w.world(), "Ball", Vec3(0, 0, 20), 1);
    GameObject* pill = s.w->CreateObject("Pill");
    pill->AddComponent<CapsuleCollider>();
    pill->transform().SetPosition(Vec3(0, 0, 30));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 20), Vec3(1, 0, 0), hit));
    // The start is off the capsule's centre but still inside it.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0.5f, 30), Vec3(1, 0, 0), hit));
}

TEST(Queries, RaycastAllReturnsEveryColliderOnceNearestFirst) {
    RayScene s;
    MakeBox(s.w.world(), "Far", Vec3(0, 0, 9), Vec3(1, 1, 1));
    // The direction has length 2 on purpose: order and count must not depend on a unit vector.
    auto hits = Physics::RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 2), 100, kAll, QTI::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name, "Trigger");
    EXPECT_EQ(hits[1].gameObject()->name, "Solid");
    EXPECT_EQ(hits[2].gameObject()->name, "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // From z = -10 a reach of 12 ends at z = 2, past the trigger at 9.5 but short of the solid at
    // 14.5.
    EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 1), 12, kAll, QTI::Collide).size(), 1u);
}

TEST(Queries, LinecastStopsAtItsEnd) {
    RayScene s;
    RaycastHit hit;
    // The segment runs through the gap: the trigger ends at z = 0.5 and the solid begins at 4.5.
    // Ending at 4.6 instead goes 0.1 into the solid.
    EXPECT_FALSE(Physics::Linecast(Vec3(0, 0, 1), Vec3(0, 0, 4)));
    ASSERT_TRUE(Physics::Linecast(Vec3(0, 0, 1), Vec3(0, 0, 4.6f), hit));
    EXPECT_EQ(hit.gameObject()->name, "Solid");
    // A line of zero length has no direction and must count as a miss.
    EXPECT_FALSE(Physics::Linecast(Vec3(0, 0, 1), Vec3(0, 0, 1)));
}

TEST(Queries, SphereCastHitsWhatTheSweptSphereTouchesFirst) {
    RayScene s;
    RaycastHit hit;
    // Passes beside the boxes as a ray, but a 0.6 m sphere clips the solid.
    EXPECT_FALSE(Physics::Raycast(Vec3(1, 0, -10), Vec3(0, 0, 1), hit, 100, kAll, QTI::Ignore));
    // At x = 1 the sphere reaches in to x = 0.4, past the boxes' side at 0.5, so it touches the
    // solid's edge. Triggers are ignored because the trigger box has the same width and would be
    // clipped first.
    ASSERT_TRUE(Physics::SphereCast(Vec3(1, 0, -10), 0.6f, Vec3(0, 0, 1), hit, 100, kAll, QTI::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Solid");
    EXPECT_NEAR(hit.point.x, 0.5f, 0.01f);
    // Starting inside the trigger: it is skipped.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), hit, 100, kAll, QTI::Collide));
    EXPECT_EQ(hit.gameObject()->name, "Solid");
    // The distance is how far the sphere's centre travels, so its radius comes off the gap to the
    // face: 4.5 - 0.2 = 4.3.
    EXPECT_NEAR(hit.distance, 4.5f - 0.2f, 0.01f);
}

// The ball begins at x = 2.5. A capsule ending at 1.9 with radius 0.5 reaches 2.4 and misses it;
// one ending at 2.1 reaches 2.6 and touches it. The small sphere at the corner is sqrt(0.75) =
// 0.87 from the ball's centre, more than 0.5 + 0.2, though it does touch the ball's bounding box,
// so a test on bounds alone would fail here.
TEST(Queries, OverlapsReturnExactlyTheTouchedColliders) {
    RayScene s;
    MakeSphere(s.w.world(), "Ball", Vec3(3, 0, 0), 0.5f);
    // A capsule from the trigger to just short of the ball.
    auto hits = Physics::OverlapCapsule(Vec3(0, 0, 0), Vec3(1.9f, 0, 0), 0.5f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject().name, "Trigger");
    EXPECT_TRUE(Physics::OverlapCapsule(Vec3(0, 0, 0), Vec3(1.9f, 0, 0), 0.5f, kAll, QTI::Ignore).empty());
    EXPECT_EQ(Physics::OverlapCapsule(Vec3(0, 0, 0), Vec3(2.1f, 0, 0), 0.5f).size(), 2u);
    EXPECT_TRUE(Physics::CheckCapsule(Vec3(0, 0, 4), Vec3(0, 0, 6), 0.1f));
    EXPECT_FALSE(Physics::CheckCapsule(Vec3(0, 0, 4), Vec3(0, 0, 6), 0.1f, Layers::Mask(0)));
    // The centres are 0.9 apart, less than the radii's sum of 1.0.
    EXPECT_TRUE(Physics::CheckSphere(Vec3(3, 0.9f, 0), 0.5f));
    // The box corner region just outside the ball's surface.
    EXPECT_FALSE(Physics::CheckSphere(Vec3(3.5f, 0.5f, 0.5f), 0.2f));
    // Spans x = 0.3 to 2.7, which takes in the trigger's side at 0.5 and the ball's at 2.5.
    auto around = Physics::OverlapSphere(Vec3(1.5f, 0, 0), 1.2f);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0]->gameObject().name, "Trigger");  // creation order
    EXPECT_EQ(around[1]->gameObject().name, "Ball");
}

// A change next to an overlap test that is asked again and again, and what it finds after.
struct RepeatCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; they find
    // their objects by name in the world they are given.
    void (*change)(World& w);
    const char* expect;  // names found after the change, joined by spaces
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatedOverlap : public ::testing::TestWithParam<RepeatCase> {};

// Keeps the order of the hits, so comparing the string checks order as well as content.
std::string NamesOf(const std::vector<Collider*>& hits) {
    std::string s;
    for (Collider* c : hits) s += (s.empty() ? "" : " ") + c->gameObject().name;
    return s;
}

// Asks the same question twice before the change and twice after it, so an answer kept from
// earlier shows up as a stale name. The body, the static shapes and the query itself stay in place
// apart from the one change.
TEST_P(RepeatedOverlap, SeesEveryChangeAroundIt) {
    TestWorld w(kStep);
    MakeSphere(w.world(), "Ball", Vec3(1.7f, 0, 0), 0.5f);  // 0.1 m deep in the test
    MakeBox(w.world(), "Crate", Vec3(-3, 0, 0), Vec3(1));  // outside the test, beside it
    GameObject* body = w->CreateObject("Cart");
    body->transform().SetPosition(Vec3(0, 0, 3));
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // The centre is at world z = 1 while its parent Cart stands at z = 3, so the arm sticks out
    // from its body into the sphere of radius 1.3.
    MakeBox(w.world(), "Arm", Vec3(0, 0, 1), Vec3(0.5f), false, 0, body);  // reaches into the test
    w.Step();
    const auto ask = [] { return NamesOf(Physics::OverlapSphere(Vec3(0), 1.3f, Layers::Mask(0))); };
    ASSERT_EQ(ask(), "Ball Arm");
    ASSERT_EQ(ask(), "Ball Arm");  // nothing changed: the same answer
    GetParam().change(w.world());
    for (int i = 0; i < 4; ++i) w.Step();  // a static collider's shape fields are read every fourth step
    EXPECT_EQ(ask(), GetParam().expect);
    EXPECT_EQ(ask(), GetParam().expect);
}

// Each change moves one collider across the sphere's edge at 1.3 or out of the query's filter. The
// shrunk ball begins at 1.7 - 0.3 = 1.4, just outside. The crate moved to x = -1 spans -1.5 to
// -0.5 and appears between the others, in creation order. The folded arm goes to world z = 3 + 2 =
// 5 although the Cart itself never moves, so watching the body's transform alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Changes, RepeatedOverlap,
    ::testing::Values(
        RepeatCase{"BallMovedAway", [](World& w) { w.Find("Ball")->transform().SetPosition(Vec3(0, 5, 0)); },
                   "Arm"},
        RepeatCase{"BallSwitchedOff", [](World& w) { w.Find("Ball")->SetActive(false); }, "Arm"},
        RepeatCase{"BallOnAnotherLayer", [](World& w) { w.Find("Ball")->layer = 8; }, "Arm"},
        RepeatCase{"BallShrunk",
                   [](World& w) { w.Find("Ball")->GetComponent<SphereCollider>()->radius = 0.3f; }, "Arm"},
        RepeatCase{"CrateMovedIn", [](World& w) { w.Find("Crate")->transform().SetPosition(Vec3(-1, 0, 0)); },
                   "Ball Crate Arm"},
        RepeatCase{"ArmFoldedAwayWithinItsBody",
                   [](World& w) { w.Find("Cart/Arm")->transform().SetLocalPosition(Vec3(0, 0, 2)); }, "Ball"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Queries, CollidersFollowTheTransformsRotationAndScale) {
    TestWorld w(kStep);
    GameObject* parent = w->CreateObject("Parent");
    parent->transform().SetLocalScale(Vec3(2, 2, 2));
    GameObject* box = MakeBox(w.world(), "Box", Vec3(0), Vec3(1, 1, 4), false, 0, parent);
    box->transform().SetLocalPosition(Vec3(0, 0, 5));  // world z = 10
    box->transform().SetLocalEulerAngles(Vec3(0, 90, 0));  // the long side now lies along x
    RaycastHit hit;
    // No step has run yet: new colliders must already be in place, with their parent's scale and
    // their own rotation, at the first query.
    ASSERT_TRUE(Physics::Raycast(Vec3(-20, 0, 10), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, -4.0f, 1e-3f);  // half of 4, scaled by 2
    Bounds b = box->GetComponent<Collider>()->bounds();
    // After the quarter turn the box's long z side gives the world x extent, 2 * 2 = 4, and its x
    // side gives the z extent, 0.5 * 2 = 1.
    EXPECT_NEAR(b.extents.x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, 10.0f, 1e-4f);

    parent->transform().SetPosition(Vec3(0, 100, 0));  // moved: seen from the next step on
    w.Step();
    EXPECT_FALSE(Physics::Raycast(Vec3(-20, 0, 10), Vec3(1, 0, 0), hit));
    EXPECT_TRUE(Physics::Raycast(Vec3(-20, 100, 10), Vec3(1, 0, 0), hit));
}

// Static colliders are synced from their transforms' change lists, not from a poll that
// reaches each one every few steps: any of them, moved at any step, is seen at the next.
TEST(Queries, EveryMovedStaticColliderIsSeenAtTheNextStep) {
    TestWorld w(kStep);
    std::vector<GameObject*> boxes;
    // Boxes are 3 m apart and 1 m wide, so a ray through one can't meet its neighbour.
    for (int i = 0; i < 8; ++i) boxes.push_back(MakeBox(w.world(), "Box", Vec3(3.0f * i, 0, 0), Vec3(1)));
    w.Step();
    RaycastHit hit;
    for (int i = 0; i < 8; ++i) {
        // One box moves per step, so the moves fall on eight consecutive steps and a poll that
        // visits colliders in turn would miss some.
        boxes[static_cast<size_t>(i)]->transform().SetPosition(Vec3(3.0f * i, 50, 0));
        w.Step();
        EXPECT_TRUE(Physics::Raycast(Vec3(3.0f * i, 50, -10), Vec3(0, 0, 1), hit)) << i;
        // The old place must be empty too, or the collider would have been copied rather than
        // moved.
        EXPECT_FALSE(Physics::Raycast(Vec3(3.0f * i, 0, -10), Vec3(0, 0, 1), hit)) << i;
    }
}

TEST(Queries, MeshCollidersAreHitOnEitherSide) {
    TestWorld w(kStep);
    GameObject* g = w->CreateObject("Quad");
    auto* mc = g->AddComponent<MeshCollider>();
    // Both triangles are wound to face up, so the ray from below meets their back side.
    mc->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    g->transform().SetPosition(Vec3(0, 2, 0));
    RaycastHit hit;
    // x = 0.2 keeps the ray off the diagonal x = z that the two triangles share.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.2f, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast(Vec3(0.2f, -10, 0), Vec3(0, 1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST(Queries, BadInputIsLoggedAndFindsNothing) {
    RayScene s;
    RaycastHit hit;
    // A zero direction can't be normalized, so the ray is refused with an error instead of being
    // cast.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -10), Vec3(0), hit));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "Physics: недопустимый луч"));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), hit, -1.0f));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), -1).empty());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "Physics: OverlapSphere"));
    // Clears the earlier messages so that the checks below see just those from the broken
    // colliders.
    s.w.log().Clear();
    GameObject* g = s.w->CreateObject("Broken");
    auto* mc = g->AddComponent<MeshCollider>();
    // Seven indices for three vertices: the first triangle is valid, the second names vertex 7,
    // and the last index belongs to no full triangle. Three indices survive.
    mc->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7, 1});
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "MeshCollider: отброшено треугольников"));
    EXPECT_EQ(mc->mesh()->indices.size(), 3u);
    MakeBox(s.w.world(), "Flat", Vec3(0, 5, 0), Vec3(-1, 1, 1));
    s.w->CreateObject("Hollow")->AddComponent<MeshCollider>();
    s.w.Step(6);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "BoxCollider: размер"));
    // Six steps have passed with the mesh still unset, so a count of one shows that the message is
    // not repeated at every step.
    EXPECT_EQ(s.w.log().Count("MeshCollider: меш не задан"), 1);
}

}  // namespace
}  // namespace sky::test
