/*
 * Checks the order in which the world calls component hooks, and when objects come into being and
 * go away. Recorder appends "label.Hook" strings to the fixture's event list through a global
 * pointer, and the tests compare that list or count entries after loading a scene or stepping
 * frames. Loading wakes objects; Start, the updates and pending destruction happen inside a step.
 * The later tests cover events alone, above all handlers that unsubscribe while they are being
 * called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/SingleInstance.h"
#include "support/TestWorld.h"

using namespace sky;

namespace {
// Components are created inside the world and have no link to the fixture, so they reach its list
// through this pointer. While it is null, hooks are not recorded.
std::vector<std::string>* g_events = nullptr;

struct Recorder : Component {
    // "?" means no label was set, and the object's name is used. Tests set the label after
    // AddComponent, so a hook that ran inside that call would be logged under the object's name
    // instead.
    std::string label = "?";
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Add(const char* e) {
        if (g_events) g_events->push_back((label == "?" ? gameObject().name : label) + "." + e);
    }
};

// Adds a recorder from within Update, once, to show how a component born in mid-frame is treated.
// Object and label are both "late", so its events carry one name even if Awake runs before the
// label is set.
struct Spawner : Component {
    Recorder* spawned = nullptr;
    void Update() override {
        if (!spawned) {
            spawned = world().CreateObject("late")->AddComponent<Recorder>();
            spawned->label = "late";
        }
    }
};

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the fixture's members are destroyed, so hooks fired while the world is torn down
    // find a null pointer and write nothing.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
    test::TestWorld w{0.02};
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};
}  // namespace

TEST_F(LifeCycle, SceneLoadWakesEverythingBeforeAnyStart) {
    w.Load([](World& world) {
        auto* a = world.CreateObject("a")->AddComponent<Recorder>();
        a->label = "a";
        auto* b = world.CreateObject("b")->AddComponent<Recorder>();
        b->label = "b";
    });
    // Awake and OnEnable run as a pair for each object in creation order, not all Awakes first,
    // but no Start runs during the load.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    events.clear();
    w.Step();
    // One frame at 0.02 s: Start, one fixed step, Update, LateUpdate.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifeCycle, ActivatingParentSkipsInactiveChildren) {
    GameObject *parent, *child, *hidden;
    w.Load([&](World& world) {
        parent = world.CreateObject("parent");
        child = world.CreateObject("child", parent);
        hidden = world.CreateObject("hidden", parent);
        child->AddComponent<Recorder>()->label = "child";
        hidden->AddComponent<Recorder>()->label = "hidden";
        hidden->SetActive(false);
        // Both objects are switched off while the scene is still being built, so not even Awake
        // has run by the end of the load.
        parent->SetActive(false);
    });
    EXPECT_TRUE(events.empty());
    // Awake comes with the first activation in the hierarchy; hidden is off in its own right and
    // stays asleep until it is switched on itself.
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    EXPECT_FALSE(hidden->activeInHierarchy());
    events.clear();
    hidden->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
    events.clear();
    parent->SetActive(false);
    // Switching off the parent reaches both children, though neither was switched off directly.
    EXPECT_EQ(Count("child.OnDisable") + Count("hidden.OnDisable"), 2);
    EXPECT_EQ(Count("child.Awake"), 0);
}

TEST_F(LifeCycle, ComponentAddedMidFrameStartsNextFrame) {
    Spawner* s = nullptr;
    w.Load([&](World& world) { s = world.CreateObject("spawner")->AddComponent<Spawner>(); });
    w.Step();
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(Count("late.Awake"), 1);
    // The new component wakes at once but sits out the rest of its first frame, LateUpdate
    // included; its Start and first Update come together in the next one.
    EXPECT_EQ(Count("late.Start"), 0);
    EXPECT_EQ(Count("late.Update"), 0);
    EXPECT_EQ(Count("late.LateUpdate"), 0);
    w.Step();
    EXPECT_EQ(Count("late.Start"), 1);
    EXPECT_EQ(Count("late.Update"), 1);
}

TEST_F(LifeCycle, DisabledComponentSkipsStartUntilEnabled) {
    Recorder* r = nullptr;
    w.Load([&](World& world) {
        r = world.CreateObject("x")->AddComponent<Recorder>();
        r->label = "x";
        r->SetEnabled(false);
    });
    // Disabling a component holds back OnEnable and Start but not Awake, which depends on the
    // object being active.
    EXPECT_EQ(events, (std::vector<std::string>{"x.Awake"}));
    w.Step(3);
    EXPECT_EQ(Count("x.Start"), 0);
    r->SetEnabled(true);
    w.Step();
    EXPECT_EQ(Count("x.OnEnable"), 1);
    EXPECT_EQ(Count("x.Start"), 1);
    // Start and the first Update share the first frame after enabling.
    EXPECT_EQ(Count("x.Update"), 1);
}

TEST_F(LifeCycle, DestroyIsDeferredToEndOfFrameAndTwiceIsHarmless) {
    GameObject* obj = nullptr;
    w.Load([&](World& world) {
        obj = world.CreateObject("victim");
        obj->AddComponent<Recorder>()->label = "v";
        world.CreateObject("kid", obj)->AddComponent<Recorder>()->label = "kid";
    });
    // The raw pointer dangles once the step has run; the Ref can still be asked whether the object
    // exists.
    Ref<GameObject> ref(obj);
    w->Destroy(obj);
    w->Destroy(obj);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(Count("v.OnDestroy"), 0);
    w.Step();
    EXPECT_FALSE(ref);
    // Two requests still give one OnDestroy, and the child goes with its parent without a request
    // of its own.
    EXPECT_EQ(Count("v.OnDestroy"), 1);
    EXPECT_EQ(Count("kid.OnDestroy"), 1);
    EXPECT_EQ(Count("v.OnDisable"), 1);
    EXPECT_EQ(w->Find("victim"), nullptr);
}

TEST_F(LifeCycle, DestroyAfterDelayUsesScaledTime) {
    GameObject* obj = nullptr;
    w.Load([&](World& world) { obj = world.CreateObject("timed"); });
    Ref<GameObject> ref(obj);
    w->Destroy(obj, 1.0);
    // 49 frames of 0.02 s make 0.98 s, short of the delay; the 50th reaches 1.0 s and the object
    // goes in that same frame.
    w.Step(49);
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifeCycle, RefReadsEmptyAfterDestructionOfComponent) {
    Recorder* r = nullptr;
    w.Load([&](World& world) { r = world.CreateObject("o")->AddComponent<Recorder>(); });
    Ref<Recorder> ref(r);
    // A Ref to the base type made from another Ref must track the same component, so both read
    // empty afterwards.
    Ref<Component> base(ref);
    EXPECT_EQ(ref.Get(), r);
    w->Destroy(r);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    // Destroying a component leaves its object in place.
    EXPECT_NE(w->Find("o"), nullptr);
}

TEST_F(LifeCycle, SceneReloadRunsOnDestroyAndKeepsSurvivors) {
    int builds = 0;
    w.Load([&](World& world) {
        ++builds;
        world.CreateObject("scene")->AddComponent<Recorder>()->label = "scene";
        // The builder runs again on reload, so without this check the second run would create
        // another keeper beside the surviving one.
        if (builds == 1) {
            auto* keep = world.CreateObject("keeper");
            keep->AddComponent<Recorder>()->label = "keeper";
            world.DontDestroyOnLoad(keep);
        }
    });
    // This only asks for the reload; the builder runs again during the next step.
    w->RequestReloadScene();
    w.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Count("scene.OnDestroy"), 1);
    EXPECT_EQ(Count("keeper.OnDestroy"), 0);
    EXPECT_NE(w->Find("keeper"), nullptr);
    // One recorder from the rebuilt scene and the keeper from the first build.
    EXPECT_EQ(w->FindObjectsOfType<Recorder>().size(), 2u);
}

namespace {
struct Manager : Component, SingleInstance<Manager> {
    void Awake() override {
        // A false result marks a duplicate, which leaves Awake at once. Objects wake in creation
        // order, so the one created first becomes the instance.
        if (!RegisterInstance()) return;
    }
};
}  // namespace

TEST_F(LifeCycle, DuplicateSingleInstanceDestroysItsOwnObject) {
    Manager *first = nullptr, *second = nullptr;
    w.Load([&](World& world) {
        first = world.CreateObject("first")->AddComponent<Manager>();
        second = world.CreateObject("second")->AddComponent<Manager>();
    });
    EXPECT_EQ(Manager::Instance(), first);
    // As with other destruction, the duplicate's object is gone after a frame.
    w.Step();
    EXPECT_EQ(w->Find("second"), nullptr);
    EXPECT_NE(w->Find("first"), nullptr);
    EXPECT_EQ(Manager::Instance(), first);
    (void)second;
}

TEST_F(LifeCycle, InstantiateBuildsWholeSubtreeBeforeWaking) {
    // Labels differ from object names in case, so a recorder woken inside AddComponent would log
    // "Root.Awake" and fail the comparison below. That shows the waking waits until the builder
    // has returned.
    Template t = [](World& world, GameObject* parent) {
        auto* root = world.CreateObject("Root", parent);
        root->AddComponent<Recorder>()->label = "root";
        world.CreateObject("Leaf", root)->AddComponent<Recorder>()->label = "leaf";
        return root;
    };
    w.Load([](World&) {});
    auto* obj = w->Instantiate(t, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"root.Awake", "root.OnEnable", "leaf.Awake", "leaf.OnEnable"}));
    EXPECT_EQ(obj->transform().position(), Vec3(1, 2, 3));
    // Leaf was given no offset, so its world position must follow the root's.
    EXPECT_EQ(obj->Find("Leaf")->transform().position(), Vec3(1, 2, 3));
}

TEST(Events, SnapshotInvocationLetsHandlersUnsubscribe) {
    Event<int> e;
    std::vector<int> calls;
    EventToken a, b;
    // The handler captures the token by reference because Subscribe assigns it only after the
    // lambda has been made.
    a = e.Subscribe([&](int v) {
        calls.push_back(v);
        e.Unsubscribe(a);
    });
    b = e.Subscribe([&](int v) {
        calls.push_back(v * 10);
        e.Unsubscribe(b);
    });
    e.Invoke(1);
    e.Invoke(2);
    // The first handler removes itself in mid-call and the second still runs, giving 1 and then 1
    // × 10; the second Invoke finds no handlers and adds nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    EXPECT_EQ(e.Count(), 0u);
}

// The one-shot pattern: the handler owns its token and unsubscribes itself, then goes on
// using what it captured. Its captures must outlive its own unsubscription (the asan preset
// reports a use after free otherwise).
TEST(Events, AHandlerThatUnsubscribesItselfKeepsItsCapturesUntilItReturns) {
    Event<> e;
    // The token is shared because the handler must hold it before Subscribe has returned its
    // value; the assignment fills in the copy the handler sees.
    auto token = std::make_shared<EventToken>();
    auto calls = std::make_shared<int>(0);
    *token = e.Subscribe([&e, token, calls] {
        e.Unsubscribe(*token);
        ++*calls;  // captured state, still alive
        // Unsubscribe also clears the token it was given, so it now reads as empty.
        EXPECT_FALSE(*token);
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(e.Count(), 0u);
    EXPECT_EQ(token.use_count(), 1) << "the handler and its captures are freed once it is gone";
}

TEST(Events, HandlerRemovedDuringInvokeIsNotCalled) {
    Event<> e;
    int second = 0;
    EventToken t2;
    // Captures t2 by reference while it is still unset; the next line fills it before Invoke runs.
    e.Subscribe([&] { e.Unsubscribe(t2); });
    t2 = e.Subscribe([&] { ++second; });
    e.Invoke();
    // Although Invoke works on a snapshot, a handler removed by an earlier one in the same call
    // must be skipped.
    EXPECT_EQ(second, 0);
}

// A one-shot whose token lives in its own closure: unsubscribing must not free the
// closure (and the token with it) while the handler is still running.
TEST(Events, AOneShotHoldingItsOwnTokenUnsubscribesSafely) {
    Event<> e;
    int calls = 0;
    auto token = std::make_shared<EventToken>();
    auto alive = std::make_shared<int>(0);
    // Watches the captured value without keeping it alive, so it can tell when the closure is
    // freed.
    std::weak_ptr<int> watch = alive;
    *token = e.Subscribe([&e, &calls, token, alive] {
        ++calls;
        e.Unsubscribe(*token);
        // Still ours after the unsubscribe: the captures live until the call ends.
        EXPECT_EQ(token->id, 0u);
        EXPECT_EQ(*alive, 0);
    });
    // Dropping the test's own references leaves the closure as the only owner. If unsubscribing
    // freed it at once, the token and the counter would vanish under the running handler.
    token.reset();
    alive.reset();
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.expired()) << "the closure outlived the call that removed it";
}
