/*
 * Drives routines and delayed calls through a world stepped in fixed frames, and checks in which
 * frame each one resumes. A test gets its component pointer out of the Load callback, starts the
 * work, then steps to one frame before the due time and one frame past it. The coroutines report
 * back through resumedAt and resumedFrame on their component, and the delayed calls through
 * captured locals. The last test applies the same stepping to the fixed updates, whose number per
 * frame depends on scaled time and a cap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

using namespace sky;

namespace {
// The coroutines are member functions and write to this component after they resume, so they can
// only run while it exists. Child and Parent push 1 and 2 as order marks, not times.
struct Waiter : Component {
    std::vector<double> resumedAt;
    // Stays -1 until Scaled resumes; the other routines leave it alone.
    int64_t resumedFrame = -1;
    Routine Scaled(double s) {
        co_await WaitSeconds(s);
        resumedAt.push_back(world().time.time);
        resumedFrame = world().time.frameCount;
    }
    Routine Real(double s) {
        co_await WaitRealSeconds(s);
        resumedAt.push_back(world().time.unscaledTime);
    }
    // Has no exit of its own: it ends only when something outside stops it, which is what the
    // tests using it check.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            resumedAt.push_back(world().time.time);
        }
    }
    Routine Child() {
        co_await WaitSeconds(0.5);
        resumedAt.push_back(1);
    }
    // Awaiting Child suspends this routine until Child has finished, so 1 is in the list before 2.
    Routine Parent() {
        co_await Child();
        resumedAt.push_back(2);
    }
};

struct Target : Component {};

struct Watcher : Component {
    // A Ref can be tested after its target is destroyed, where a raw pointer would dangle.
    Ref<Target> target;
    bool sawEmpty = false;
    Routine Watch() {
        co_await WaitSeconds(1);
        // Read after the wait, so it sees the target as it is then and not as it was when the
        // routine started.
        sawEmpty = !target;
    }
};
}  // namespace

TEST(Routines, WaitSecondsResumesOnFirstFrameAtOrPastTarget) {
    test::TestWorld w(1.0 / 60.0);
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    c->StartRoutine(c->Scaled(5));
    // 5 s at 60 frames per second is 300 frames. After 299 the clock shows about 4.983 s, so
    // nothing may have resumed yet.
    w.Step(299);
    EXPECT_TRUE(c->resumedAt.empty());
    w.Step(1);
    ASSERT_EQ(c->resumedAt.size(), 1u);
    EXPECT_EQ(c->resumedFrame, 300);
}

TEST(Routines, NoDriftAfterTenThousandFrames) {
    test::TestWorld w(1.0 / 60.0);
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    // The same wait as above, begun at frame 10000. Rounding error piled up in the clock would
    // move the wake-up off frame 10300 by one.
    w.Step(10000);
    c->StartRoutine(c->Scaled(5));
    w.Step(299);
    EXPECT_TRUE(c->resumedAt.empty());
    w.Step(1);
    ASSERT_EQ(c->resumedAt.size(), 1u);
    EXPECT_EQ(c->resumedFrame, 10300);
}

TEST(Routines, TimeScaleZeroFreezesScaledWaitsOnly) {
    test::TestWorld w(0.1);
    Waiter *scaled = nullptr, *real = nullptr;
    w.Load([&](World& world) {
        scaled = world.CreateObject("s")->AddComponent<Waiter>();
        real = world.CreateObject("r")->AddComponent<Waiter>();
    });
    scaled->StartRoutine(scaled->Scaled(1));
    real->StartRoutine(real->Real(1));
    // Both waits are already pending here, so the change of scale must affect waits in progress.
    // Twenty frames of 0.1 s are 2 s of real time, enough for the 1 s real wait, while scaled time
    // stays at 0.
    w->time.timeScale = 0;
    w.Step(20);
    EXPECT_TRUE(scaled->resumedAt.empty());
    EXPECT_EQ(real->resumedAt.size(), 1u);
    EXPECT_EQ(w->time.time, 0.0);
    w->time.timeScale = 1;
    // Ten frames at normal scale bring scaled time from 0 to 1.0, just what the frozen wait still
    // needed.
    w.Step(10);
    EXPECT_EQ(scaled->resumedAt.size(), 1u);
}

TEST(Routines, SurviveDisablingButEndWithDeactivation) {
    test::TestWorld w;
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    auto h = c->StartRoutine(c->Loop());
    // Disabling the component leaves its routine running: three frames still give three entries.
    c->SetEnabled(false);
    w.Step(3);
    EXPECT_EQ(c->resumedAt.size(), 3u);
    EXPECT_TRUE(c->IsRoutineRunning(h));
    // Deactivating the object ends the routine at once, before another frame is stepped, so the
    // list stays at three.
    c->gameObject().SetActive(false);
    EXPECT_FALSE(c->IsRoutineRunning(h));
    w.Step(3);
    EXPECT_EQ(c->resumedAt.size(), 3u);
}

TEST(Routines, EndWithTheirObject) {
    test::TestWorld w;
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    c->StartRoutine(c->Loop());
    w.Step(2);
    w->Destroy(&c->gameObject());
    w.Step(5);
    // Counts the routines of the whole world, so an endless Loop left behind by the destroyed
    // object would show up here.
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST(Routines, RefInRoutineReadsEmptyAfterTargetDies) {
    test::TestWorld w;
    Watcher* watcher = nullptr;
    Target* target = nullptr;
    w.Load([&](World& world) {
        watcher = world.CreateObject("watcher")->AddComponent<Watcher>();
        target = world.CreateObject("target")->AddComponent<Target>();
    });
    watcher->target = target;
    watcher->StartRoutine(watcher->Watch());
    // The target goes while the watcher is still inside its 1 s wait; advancing 1.1 s carries the
    // routine past it.
    w->Destroy(&target->gameObject());
    w.Advance(1.1);
    EXPECT_TRUE(watcher->sawEmpty);
}

TEST(Routines, AwaitingAChildRoutineWaitsForIt) {
    test::TestWorld w(0.1);
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    c->StartRoutine(c->Parent());
    // Four frames reach 0.4 s, short of the child's 0.5 s. The fifth finishes the child and
    // resumes the parent in that same frame, so both marks appear together.
    w.Step(4);
    EXPECT_TRUE(c->resumedAt.empty());
    w.Step(1);
    EXPECT_EQ(c->resumedAt, (std::vector<double>{1, 2}));
}

TEST(Routines, StopRoutineByHandle) {
    test::TestWorld w;
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    auto h = c->StartRoutine(c->Loop());
    w.Step(2);
    // Stopping also clears the caller's handle, which is why h tests false afterwards.
    c->StopRoutine(h);
    EXPECT_FALSE(h);
    w.Step(2);
    EXPECT_EQ(c->resumedAt.size(), 2u);
}

TEST(Invoke, DelayedCallsFireOnceAndCancel) {
    test::TestWorld w(0.1);
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    int fired = 0, cancelled = 0, repeated = 0;
    c->Invoke([&] { ++fired; }, 0.3);
    auto t = c->Invoke([&] { ++cancelled; }, 0.3);
    // The first argument is the delay to the first call and the second the period. The steps below
    // add up to 13 frames, or 1.3 s.
    c->InvokeRepeating([&] { ++repeated; }, 0.1, 0.2);
    c->CancelInvoke(t);
    w.Step(2);
    EXPECT_EQ(fired, 0);
    w.Step(1);
    EXPECT_EQ(fired, 1);
    w.Step(10);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(repeated, 7);  // at 0.1, 0.3, ..., 1.3
}

TEST(Invoke, RepeatingCallsKeepTheirPeriodWhenFramesDoNotDivideIt) {
    // Frames of 0.25 s against a period of 0.3 s: each call is late by a different
    // amount, and a schedule counted from the late call would slip to one call per
    // two frames (every 0.5 s).
    test::TestWorld w(0.25);
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    std::vector<double> firedAt;
    c->InvokeRepeating([&] { firedAt.push_back(w->time.time); }, 0.3, 0.3);
    w.Step(12);  // up to 3.0 s
    // Due at 0.3, 0.6, ..., 3.0; each runs in the first frame at or after it.
    const std::vector<double> expected = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.25, 2.5, 2.75, 3.0};
    // There is no call at 1.75 s: the one due at 1.5 ran on time and the next is due at 1.8, which
    // falls to the frame at 2.0.
    ASSERT_EQ(firedAt.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(firedAt[i], expected[i], 1e-9) << i;
}

TEST(Invoke, CancelledWhenOwnerDestroyed) {
    test::TestWorld w(0.1);
    Waiter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("w")->AddComponent<Waiter>(); });
    int fired = 0;
    c->Invoke([&] { ++fired; }, 0.5);
    w->Destroy(&c->gameObject());
    w.Step(10);
    EXPECT_EQ(fired, 0);
}

TEST(FixedSteps, AccumulateAndCap) {
    test::TestWorld w(1.0 / 60.0);
    struct Counter : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    Counter* c = nullptr;
    w.Load([&](World& world) { c = world.CreateObject("c")->AddComponent<Counter>(); });
    w.Step(60);
    EXPECT_EQ(c->n, 50);  // 0.02 s steps over one second
    c->n = 0;
    // This is the world's own Step, which takes a frame length in seconds, while w.Step counts
    // frames. At 0.02 s per step, 5 s would ask for 250 fixed updates.
    w->Step(5.0);  // a long hitch is capped
    EXPECT_EQ(c->n, w->time.maxStepsPerFrame);
    c->n = 0;
    w->time.timeScale = 0;
    // A zero scale adds no scaled time, and the capped hitch must not leave whole steps owing, or
    // these frames would run them.
    w.Step(10);
    EXPECT_EQ(c->n, 0);
    // A step left tiny by a slow motion while time runs normally again: the frame still
    // runs a bounded number of steps instead of a hundred.
    c->n = 0;
    w->time.timeScale = 1;
    // One frame of 1/60 s now holds about 83 steps, so each of the three frames has to stop at the
    // cap.
    w->time.fixedDeltaTime = 0.0002;
    w.Step(3);
    EXPECT_EQ(c->n, 3 * w->time.maxStepsPerFrame);
}
