/*
 * Checks the object tree, the transforms on it and the small value types beside them. Objects are
 * created inside Load and then queried or moved directly, without stepping a frame, so lookups,
 * poses and versions have to be current right after each call. The transform tests go from pose
 * arithmetic to the two ways of noticing movement: a version number to compare, and a list of
 * moved transforms that is kept for watched ones. The last two tests need no world.
 */
#include <gtest/gtest.h>

#include "platform/core/CountedValue.h"

#include "support/TestWorld.h"

using namespace sky;

namespace {
struct Marker : Component {};
struct Other : Component {};
// Compares by distance with an absolute tolerance, since rotations leave small float errors that
// an exact comparison would reject.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }
}  // namespace

TEST(Scene, FindByPathNameAndTag) {
    test::TestWorld w;
    w.Load([](World& world) {
        auto* hud = world.CreateObject("HUD");
        auto* panel = world.CreateObject("Panel", hud);
        auto* button = world.CreateObject("SettingsButton", panel);
        button->tag = "Player";
        auto* hidden = world.CreateObject("Hidden", hud);
        hidden->SetActive(false);
    });
    ASSERT_NE(w->Find("HUD/Panel/SettingsButton"), nullptr);
    EXPECT_EQ(w->Find("HUD/Panel/SettingsButton")->Path(), "HUD/Panel/SettingsButton");
    // An inactive object is passed over as if it were missing unless the second argument asks for
    // inactive ones too.
    EXPECT_EQ(w->Find("HUD/Hidden"), nullptr);
    EXPECT_NE(w->Find("HUD/Hidden", true), nullptr);
    EXPECT_EQ(w->Find("HUD/Nope"), nullptr);
    EXPECT_EQ(w->FindWithTag("Player")->name, "SettingsButton");
    // Searches below HUD by bare name, here two levels down, where Find needs the path from the
    // root.
    EXPECT_EQ(w->Find("HUD")->FindDeep("SettingsButton")->name, "SettingsButton");
}

TEST(Scene, ComponentSearchesInStableHierarchyOrder) {
    test::TestWorld w;
    GameObject *a, *b, *c;
    w.Load([&](World& world) {
        a = world.CreateObject("a");
        b = world.CreateObject("b", a);
        c = world.CreateObject("c");
        // Markers are added in the order c, b, a, the reverse of the hierarchy, so a result sorted
        // by time of creation would fail the checks below.
        c->AddComponent<Marker>();
        b->AddComponent<Marker>();
        a->AddComponent<Marker>();
        b->SetActive(false);
    });
    auto active = w->FindObjectsOfType<Marker>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(&active[0]->gameObject(), a);
    EXPECT_EQ(&active[1]->gameObject(), c);
    auto all = w->FindObjectsOfType<Marker>(true);
    // With inactive objects included, b comes between a and c: a child follows its parent and
    // precedes the next root.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[1]->gameObject(), b);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), a->GetComponent<Marker>());  // self first
    EXPECT_EQ(b->GetComponentInParent<Marker>(), b->GetComponent<Marker>());
    // Counts the marker on a itself and the one on its inactive child b.
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
}

TEST(Transform, WorldPoseThroughParents) {
    test::TestWorld w;
    GameObject *parent, *child;
    w.Load([&](World& world) {
        parent = world.CreateObject("p");
        child = world.CreateObject("c", parent);
    });
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    // Scale applies first, then rotation, then position: (0,0,1) becomes (0,0,2), the yaw turns it
    // to (2,0,0), and adding (10,0,0) gives (12,0,0).
    child->transform().SetLocalPosition({0, 0, 1});
    // +Z of a parent yawed 90 degrees points along +X.
    EXPECT_TRUE(Near(child->transform().position(), {12, 0, 0}));
    // Still of length 1 although the parent is scaled by 2: a direction takes the rotation only.
    EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    // Setting a world position solves for the local one: (10,5,0) less the parent's (10,0,0) is
    // (0,5,0), the yaw leaves Y alone, and dividing by the scale of 2 gives 2.5.
    child->transform().SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child->transform().localPosition(), {0, 2.5f, 0}));
}

TEST(Transform, SetParentKeepsWorldPoseOrLocal) {
    test::TestWorld w;
    GameObject *p, *c;
    w.Load([&](World& world) {
        p = world.CreateObject("p");
        c = world.CreateObject("c");
    });
    p->transform().SetPosition({5, 0, 0});
    c->transform().SetPosition({1, 1, 1});
    // With true the world pose is kept and the local one recomputed: 1 - 5 = -4 on X.
    c->SetParent(p, true);
    EXPECT_TRUE(Near(c->transform().position(), {1, 1, 1}));
    EXPECT_TRUE(Near(c->transform().localPosition(), {-4, 1, 1}));
    // A null parent makes c a root again, so the local position set next is also its world
    // position.
    c->SetParent(nullptr, true);
    c->transform().SetLocalPosition({1, 1, 1});
    // With false the local position is kept and the object jumps: 5 + 1 = 6 on X.
    c->SetParent(p, false);
    EXPECT_TRUE(Near(c->transform().position(), {6, 1, 1}));
    EXPECT_EQ(w->roots().size(), 1u);
}

TEST(Transform, EulerOrderAndLookRotation) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const auto& k : cases) {
        Quat q = math::Euler(k.euler);
        EXPECT_TRUE(Near(q * Vec3(0, 0, 1), k.forward)) << k.euler.x << "," << k.euler.y;
        // The angles are turned back into a rotation before comparing, because several sets of
        // angles can describe one rotation, notably at a pitch of 90 degrees.
        Vec3 back = math::EulerAngles(q);
        EXPECT_TRUE(Near(math::Euler(back) * Vec3(0, 0, 1), k.forward));
    }
    Quat look = math::LookRotation({1, 0, 0});
    EXPECT_TRUE(Near(math::EulerAngles(look), {0, 90, 0}, 1e-3f));
    // Fixes the order of the three turns: Z by 50 first, then X by 30, then Y by 40. With more
    // than one angle nonzero, another order gives another vector.
    EXPECT_TRUE(Near(math::Euler(30, 40, 50) * Vec3(1, 0, 0),
                     math::AngleAxis(40, {0, 1, 0}) * (math::AngleAxis(30, {1, 0, 0}) *
                                                      (math::AngleAxis(50, {0, 0, 1}) * Vec3(1, 0, 0)))));
    // Away from a pitch of 90 degrees the angles themselves survive the round trip. The tolerance
    // is wider because they are in degrees.
    Vec3 e = math::EulerAngles(math::Euler(30, 40, 50));
    EXPECT_TRUE(Near(e, {30, 40, 50}, 1e-3f));
}

TEST(Transform, VersionChangesWithAncestors) {
    test::TestWorld w;
    GameObject *p, *c;
    w.Load([&](World& world) {
        p = world.CreateObject("p");
        c = world.CreateObject("c", p);
    });
    // Versions are compared for equality only, here and below; no test relies on how far one
    // moves.
    auto v = c->transform().version();
    p->transform().SetPosition({1, 0, 0});
    EXPECT_NE(c->transform().version(), v);
}

TEST(Transform, VersionIsNewAfterMovingToAnotherChain) {
    test::TestWorld w;
    GameObject *a, *b, *c;
    w.Load([&](World& world) {
        a = world.CreateObject("a");
        b = world.CreateObject("b");
        c = world.CreateObject("c", a);
    });
    b->transform().SetPosition({0, 1, 0});  // b's chain is now newer than c's
    const auto before = c->transform().version();
    const auto newest = b->transform().version();
    c->transform().SetParent(&b->transform(), false);
    // Anyone who stored c's old version must see that its pose changed, and c must not just take
    // over the number b already had.
    EXPECT_NE(c->transform().version(), before);
    EXPECT_NE(c->transform().version(), newest);
    const auto moved = c->transform().version();
    a->transform().SetPosition({5, 0, 0});  // the old parent no longer matters
    EXPECT_EQ(c->transform().version(), moved);
    b->transform().SetPosition({0, 2, 0});
    EXPECT_NE(c->transform().version(), moved);
}

TEST(Transform, MovingAnAncestorListsEveryWatchedTransformBelowIt) {
    test::TestWorld w;
    GameObject *root, *limb, *hand, *other, *spare;
    w.Load([&](World& world) {
        root = world.CreateObject("root");
        limb = world.CreateObject("limb", root);
        hand = world.CreateObject("hand", limb);
        other = world.CreateObject("other", root);
        spare = world.CreateObject("spare");
    });
    std::vector<Transform*> moved;
    // Empties the list of anything recorded while the scene was built. Each take replaces the
    // contents of the vector, so the later comparisons see one batch at a time.
    w.world().TakeMovedTransforms(moved);
    // Only transforms with a watcher are listed. Moving root therefore reports hand, two levels
    // down, but neither root nor limb, and moving other reports nothing.
    hand->transform().AddWatcher();
    spare->transform().AddWatcher();
    root->transform().SetPosition({1, 0, 0});
    other->transform().SetPosition({0, 1, 0});
    w.world().TakeMovedTransforms(moved);
    EXPECT_EQ(moved, (std::vector<Transform*>{&hand->transform()}));
    // A watched subtree moved under another parent is listed when that parent moves.
    limb->transform().SetParent(&spare->transform());
    // Takes whatever the change of parent itself recorded, so the next batch comes from moving
    // spare alone. There the ancestor is listed before its descendant.
    w.world().TakeMovedTransforms(moved);
    spare->transform().SetPosition({0, 0, 3});
    w.world().TakeMovedTransforms(moved);
    EXPECT_EQ(moved, (std::vector<Transform*>{&spare->transform(), &hand->transform()}));
    // Once nothing watches it, it is not listed any more.
    hand->transform().RemoveWatcher();
    spare->transform().RemoveWatcher();
    spare->transform().SetPosition({0, 0, 4});
    w.world().TakeMovedTransforms(moved);
    EXPECT_TRUE(moved.empty());
}

TEST(CountedValue, CountsOnlyRealChanges) {
    // The tag makes this a type of its own, with a change counter that no other CountedValue
    // shares. It is never defined, as only its name is needed.
    struct Tag;
    CountedValue<int, Tag> a = 3, b = 3;
    // Read after both values are constructed, so their initial values don't enter the differences
    // below.
    const auto start = decltype(a)::changes();
    a = 3;
    // Both hold 3 here, so the copy isn't counted; the same assignment further down turns 3 into 4
    // and is.
    b = a;
    EXPECT_EQ(decltype(a)::changes(), start);
    a = 4;
    EXPECT_EQ(decltype(a)::changes(), start + 1);
    b = a;
    EXPECT_EQ(decltype(a)::changes(), start + 2);
    EXPECT_EQ(static_cast<int>(b), 4);
    // The value converts to int by itself in an expression: 1 << 4 is 16.
    EXPECT_EQ(1 << a, 16);
}

TEST(Random, RangesIncludeFloatEndsExcludeIntTop) {
    Random r(7);
    // Scripted values replace the generator's next draws, which lets the exact ends 0 and 1 be
    // tested.
    r.Script({0.0f, 1.0f, 1.0f, 0.0f, 0.5f});
    EXPECT_EQ(r.Range(2.0f, 4.0f), 2.0f);
    EXPECT_EQ(r.Range(2.0f, 4.0f), 4.0f);
    // A draw of 1.0 scaled over 0 to 3 would land on 3, so the integer version has to hold it down
    // to 2.
    EXPECT_EQ(r.Range(0, 3), 2);  // never 3
    EXPECT_EQ(r.Range(0, 3), 0);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Equal seeds give equal sequences, which makes a run repeatable.
    Random a(99), b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Value(), b.Value());
}
