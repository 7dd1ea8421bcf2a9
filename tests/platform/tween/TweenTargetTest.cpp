#include <gtest/gtest.h>

#include "TweenTestSupport.h"

namespace sky {
namespace {

class TweenTargetTest : public ::testing::Test, public test::TweenFixture {};

TEST_F(TweenTargetTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* other = w->CreateObject("Other");
    auto a = Tween::Scale(t, 2.0f, 1.0f);
    auto b = Tween::MoveX(t, 5, 1.0f);
    auto c = Tween::Scale(other->transform(), 2.0f, 1.0f);
    Record(a, "a");
    RunTo(0.25);
    EXPECT_TRUE(Tween::IsTweening(t));
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"astart", "akill"}));
    EXPECT_EQ(Tween::Kill(t), 0);
}

TEST_F(TweenTargetTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    auto h = Tween::Scale(t, Vec3(2, 3, 4), 1.0f).SetLoops(3, LoopType::Yoyo);
    Record(h);
    RunTo(0.25);
    EXPECT_EQ(Tween::Kill(t, true), 1);
    EXPECT_EQ(Tween::Kill(t, true), 0);
    h.Kill(true);
    h.Complete();
    RunTo(1);
    EXPECT_EQ(t.localScale(), Vec3(2, 3, 4));  // three yoyo loops end on the far value
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("kill"), 1);
    EXPECT_EQ(calls.back(), "kill");
}

TEST_F(TweenTargetTest, KillAllWithCompleteFinishesEveryTween) {
    float v = 0;
    Tween::Value(0, 9, 1, [&](float x) { v = x; });
    auto endless = Tween::MoveX(t, 1, 0.5f).SetLoops(-1).SetEase(Ease::Linear);
    Record(endless);
    RunTo(0.75);
    EXPECT_EQ(Tween::KillAll(true), 2);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(t.position().x, 1);  // the endless one ends where its current loop would
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTargetTest, ATweenWhoseTargetIsDestroyedStopsSilently) {
    auto h = Tween::Scale(t, 2.0f, 1.0f);
    Record(h);
    int updates = 0;
    h.OnUpdate([&] { ++updates; });
    RunTo(0.25);
    int before = updates;
    w->Destroy(cube);
    w.Step(3);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(updates, before + 1);  // one more frame: objects die at the end of the frame
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("kill"), 0);
    EXPECT_EQ(tweens().ActiveCount(), 0);
    h.Complete();  // harmless
    h.Kill(true);
    EXPECT_EQ(Count("complete"), 0);
}

TEST_F(TweenTargetTest, TweensOfADestroyedTargetAreFreed) {
    // Left in the lists, a dead target's tweens would pile up for good: every bonus
    // effect on an object that dies mid-tween would leak one.
    GameObject* other = w->CreateObject("Other");
    auto a = Tween::Scale(t, 2.0f, 1.0f);
    auto b = Tween::MoveX(t, 5, 1.0f).SetDelay(0.5f);  // still waiting out its delay
    auto c = Tween::MoveX(other->transform(), 5, 1.0f);
    RunTo(0.25);
    ASSERT_NE(tweens().Find(a.id()), nullptr);
    w->Destroy(cube);
    w.Step(3);
    EXPECT_EQ(tweens().Find(a.id()), nullptr);
    EXPECT_EQ(tweens().Find(b.id()), nullptr);
    EXPECT_NE(tweens().Find(c.id()), nullptr) << "another object's tween stays";
    EXPECT_EQ(tweens().ActiveCount(), 1);
}

TEST_F(TweenTargetTest, AnyObjectCanBeATarget) {
    struct Tint : Component {
        Color color = Color::White();
    };
    auto* tint = cube->AddComponent<Tint>();
    Ref<Tint> ref(tint);
    auto h = Tween::Fade(
        tint, [ref] { return ref->color; }, [ref](const Color& c) { ref->color = c; }, 0.0f, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(tint));
    EXPECT_FALSE(Tween::IsTweening(cube));
    RunTo(0.5);
    w->Destroy(tint);
    w.Step(2);
    EXPECT_FALSE(h.IsActive());  // the getter never ran on the dead component
}

TEST_F(TweenTargetTest, TargetlessTweensDieWithTheScene) {
    int after = 0;
    bool killed = false;
    GameObject* keeper = w->CreateObject("Keeper");
    w->DontDestroyOnLoad(keeper);
    Tween::Value(0, 1, 10, [&](float) { ++after; }).OnKill([&] { killed = true; });
    auto kept = Tween::Scale(keeper->transform(), 2.0f, 10);
    RunTo(0.25);
    w->LoadScene([](World&) {});
    int before = after;
    w.Step(4);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(killed);  // dropped silently: its owner went with the scene
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTargetTest, HandlesOfOneWorldDoNotReachAnother) {
    auto h = Tween::Scale(t, 2.0f, 1.0f);
    {
        test::TestWorld second(test::kTweenFrame);
        GameObject* g = second->CreateObject("Elsewhere");
        auto h2 = Tween::Scale(g->transform(), 3.0f, 0.5f);
        EXPECT_NE(h2.systemSerial(), h.systemSerial());
        second.Step(40);
        EXPECT_EQ(g->transform().localScale(), Vec3(3));
        EXPECT_EQ(t.localScale(), Vec3(1));  // the other world did not move ours
    }
    RunTo(1);
    EXPECT_EQ(t.localScale(), Vec3(2));
}

}  // namespace
}  // namespace sky
